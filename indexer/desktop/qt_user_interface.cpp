#include "desktop/qt_user_interface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>

#include "desktop/fonts.h"
#include "desktop/qt_text.h"
#include "desktop/template_dialog.h"
#include "platform/current_directory.h"
#include "platform/dialog.h"
#include "platform/host_path.h"
#include "platform/progress_window.h"
#include "platform/ui_text.h"
#include "shell/dialog_templates.h"

namespace desktop {
namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(20);
constexpr unsigned kCallsBetweenClockReads = 256;

}  // namespace

QtUserInterface::QtUserInterface() = default;
QtUserInterface::~QtUserInterface() = default;

QWidget* QtUserInterface::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return main_window_;
}

void QtUserInterface::ShowMessage(std::string_view text, platform::MessageIcon icon) {
  QMessageBox box(icon == platform::MessageIcon::kWarning ? QMessageBox::Warning
                                                          : QMessageBox::NoIcon,
                  FromCp932(platform::ApplicationTitle()), FromCp932(text), QMessageBox::Ok,
                  Owner());
  box.setPalette(DialogPalette());
  box.setFont(DialogFont("system", 10));
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // a plain "OK", as the system draws it
  box.exec();
}

void QtUserInterface::Beep() { QApplication::beep(); }

void QtUserInterface::CreateProgressWindow() {
  if (progress_window_) return;
  namespace progress = platform::progress_window;
  for (int control : {progress::kSourceFile, progress::kIndexFile, progress::kStage}) {
    progress_controls_.SetText(control, progress::InitialText(control));
  }
  progress_window_ = std::make_unique<TemplateDialog>(
      shell::FindDialogTemplate(progress::kTemplateId), progress_controls_, main_window_);
  // Modeless, no buttons and no close box: it goes away when the build destroys it.
  progress_window_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  progress_window_->setModal(false);
  progress_window_->show();
  QApplication::processEvents();
}

void QtUserInterface::SetProgressText(int control_id, std::string_view text) {
  if (!progress_window_) return;
  progress_controls_.SetText(control_id, text);
}

void QtUserInterface::DestroyProgressWindow() { progress_window_.reset(); }

platform::DialogResult QtUserInterface::RunModal(platform::Dialog& dialog) {
  const shell::DialogTemplate& dialog_template = shell::FindDialogTemplate(dialog.template_id());
  TemplateDialog window(dialog_template, dialog.controls(), Owner());
  window.BindLogic(&dialog);
  if (dialog_template.centred_on_screen && window.screen() != nullptr) {
    const QSize screen = window.screen()->size();
    const shell::PixelRect place = shell::CentredOnScreen(
        {0, 0, window.width(), window.height()}, screen.width(), screen.height());
    window.move(place.x, place.y);
  }
  dialog.Open(*this);
  if (dialog.is_open()) window.exec();
  dialog.Finish();
  return dialog.result();
}

std::optional<std::string> QtUserInterface::PromptForFile(const platform::FilePrompt& prompt) {
  QFileDialog dialog(Owner(), FromCp932(prompt.title),
                     FromHostPath(platform::HostCurrentDirectory()));
  const bool open = prompt.kind == platform::FilePrompt::Kind::kOpen;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ReadOnly, false);
  // Names are matched with letter case ignored, as the program's own listing matches them.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  QStringList filters;
  for (const platform::FilePrompt::Filter& filter : prompt.filters) {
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
  QApplication::processEvents();
}

}  // namespace desktop
