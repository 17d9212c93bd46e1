#include "desktop/qt_user_interface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>

#include "desktop/fonts.h"
#include "desktop/qt_text.h"
#include "desktop/template_dialog.h"
#include "platform/current_directory.h"
#include "platform/host_path.h"
#include "platform/interruption.h"
#include "shell/dialog_templates.h"
#include "ui/dialog.h"
#include "ui/progress_window.h"
#include "ui/ui_text.h"

namespace desktop {
namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(20);
constexpr unsigned kCallsBetweenClockReads = 256;
// How often the amount text is redrawn while the work goes on between two amounts.
constexpr auto kAmountInterval = std::chrono::milliseconds(500);

// A message box as the program's: the application title as caption, the dialogs' colours and
// font, a frame without minimise and maximise buttons, and wide enough for its whole caption.
void Furnish(QMessageBox& box) {
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
  box.setPalette(DialogPalette());
  box.setFont(DialogFont("system", 10));
  box.setTextFormat(Qt::PlainText);
  // The caption is drawn by the window manager, in a font of its own about the size of the
  // application's; the room it takes beside the caption (close box, margins) is allowed for.
  const int caption = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle());
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(caption + 96, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

}  // namespace

QtUserInterface::QtUserInterface() = default;
QtUserInterface::~QtUserInterface() = default;

QWidget* QtUserInterface::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return main_window_;
}

void QtUserInterface::ShowMessage(std::string_view text, ui::MessageIcon icon) {
  QMessageBox box(icon == ui::MessageIcon::kWarning ? QMessageBox::Warning : QMessageBox::NoIcon,
                  FromCp932(ui::ApplicationTitle()), FromCp932(text), QMessageBox::Ok, Owner());
  Furnish(box);
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // a plain "OK", as the system draws it
  box.exec();
}

bool QtUserInterface::AskQuestion(std::string_view text) {
  QMessageBox box(QMessageBox::Question, FromCp932(ui::ApplicationTitle()), FromCp932(text),
                  QMessageBox::Yes | QMessageBox::No, Owner());
  Furnish(box);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
  box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtUserInterface::Beep() { QApplication::beep(); }

void QtUserInterface::CreateProgressWindow() {
  if (progress_window_) return;
  namespace progress = ui::progress_window;
  for (int control : {progress::kSourceFile, progress::kIndexFile, progress::kStage}) {
    progress_controls_.SetText(control, progress::InitialText(control));
  }
  progress_controls_.SetText(progress::kAmountText, "");
  meter_.Reset();
  progress_window_ = std::make_unique<TemplateDialog>(
      shell::FindDialogTemplate(progress::kTemplateId), progress_controls_, main_window_);
  // Modeless and without close box: it goes away when the build destroys it.
  progress_window_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  progress_window_->setModal(false);
  if (auto* stop =
          qobject_cast<QPushButton*>(progress_window_->ControlWidget(progress::kStopButton))) {
    QObject::connect(stop, &QPushButton::clicked, stop, [stop] {
      platform::RequestInterruption();
      stop->setEnabled(false);  // once is enough: the build stops at its next safe point
    });
  }
  progress_window_->show();
  QApplication::processEvents();
}

void QtUserInterface::SetProgressText(int control_id, std::string_view text) {
  if (!progress_window_) return;
  progress_controls_.SetText(control_id, text);
}

void QtUserInterface::SetProgressAmount(std::uint64_t done, std::uint64_t total) {
  if (!progress_window_) return;
  meter_.Set(done, total);
  ShowAmount();
}

void QtUserInterface::ShowAmount() {
  const std::optional<ui::ProgressMeter::Reading> reading = meter_.Read();
  if (!progress_window_ || !reading) return;
  amount_shown_ = std::chrono::steady_clock::now();
  namespace progress = ui::progress_window;
  if (auto* bar =
          qobject_cast<QProgressBar*>(progress_window_->ControlWidget(progress::kAmountBar))) {
    const double part = reading->total == 0 ? 0.0
                                            : static_cast<double>(reading->done) /
                                                  static_cast<double>(reading->total);
    bar->setValue(static_cast<int>(part * bar->maximum()));
  }
  progress_controls_.SetText(progress::kAmountText, progress::AmountText(*reading));
}

void QtUserInterface::DestroyProgressWindow() { progress_window_.reset(); }

ui::DialogResult QtUserInterface::RunModal(ui::Dialog& dialog) {
  const shell::DialogTemplate& dialog_template = shell::FindDialogTemplate(dialog.template_id());
  TemplateDialog window(dialog_template, dialog.controls(), Owner());
  window.BindLogic(&dialog);
  if (dialog_template.centred_on_screen && window.screen() != nullptr) {
    const QSize screen = window.screen()->size();
    const shell::PixelRect place = shell::CentredOnScreen({0, 0, window.width(), window.height()},
                                                          screen.width(), screen.height());
    window.move(place.x, place.y);
  }
  dialog.Open(*this);
  if (dialog.is_open()) window.exec();
  dialog.Finish();
  return dialog.result();
}

std::optional<std::string> QtUserInterface::PromptForFile(const ui::FilePrompt& prompt) {
  QFileDialog dialog(Owner(), FromCp932(prompt.title),
                     FromHostPath(platform::HostCurrentDirectory()));
  const bool open = prompt.kind == ui::FilePrompt::Kind::kOpen;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ReadOnly, false);
  // Names are matched with letter case ignored, as the program's own listing matches them.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  QStringList filters;
  for (const ui::FilePrompt::Filter& filter : prompt.filters) {
    QString label = FromCp932(filter.label);
    QString patterns = FromCp932(filter.pattern);
    // "NAME.*" also matches a name without a period, as the program's own matching does.
    if (patterns.endsWith(QStringLiteral(".*"))) patterns += " " + patterns.chopped(2);
    // A label that already shows its pattern ("All Files (*.*)") gets the patterns Qt reads.
    const qsizetype parenthesis = label.indexOf(QLatin1Char('('));
    if (parenthesis > 0) label = label.left(parenthesis).trimmed();
    filters << label + " (" + patterns + ")";
  }
  dialog.setNameFilters(filters);
  if (prompt.selected_filter >= 0 && prompt.selected_filter < filters.size()) {
    dialog.selectNameFilter(filters[prompt.selected_filter]);
  }
  if (!prompt.initial_name.empty()) dialog.selectFile(FromCp932(prompt.initial_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return platform::ProgramPathOfHost(ToHostPath(dialog.selectedFiles().front()));
}

void QtUserInterface::Step() {
  if (++pump_calls_ % kCallsBetweenClockReads != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_pump_ < kPumpInterval) return;
  last_pump_ = now;
  // The rate and the time left move on while one large file is scanned.
  if (progress_window_ && now - amount_shown_ >= kAmountInterval) ShowAmount();
  QApplication::processEvents();
}

}  // namespace desktop
