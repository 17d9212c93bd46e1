#ifndef INDEXER_SHELL_DIALOG_TEMPLATES_H_
#define INDEXER_SHELL_DIALOG_TEMPLATES_H_

#include <vector>

#include "shell/control_ids.h"
#include "shell/dialog_template.h"

namespace shell {

// The program's dialog templates, by id (dialog_id, control_ids.h). Captions, texts, fonts,
// positions and sizes are the program's own; where a layout had to be chosen (the about box's
// controls, the start-up warning, the test search, the progress window, the file selection and the
// search), it is written here in the style of the others.

// Every template, in ascending id order.
const std::vector<DialogTemplate>& DialogTemplates();

// The template with `id`; throws std::out_of_range when there is none.
const DialogTemplate& FindDialogTemplate(int id);

}  // namespace shell

#endif  // INDEXER_SHELL_DIALOG_TEMPLATES_H_
