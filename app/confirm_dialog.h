// The modal Yes/No question that actions ask before they act.
#pragma once

#include <string>

#include "application.h"
#include "toolkit/modal_scope.h"

namespace kelvray {

// Shows the question captioned "Confirm" and waits for the answer while messages go on being
// handled: "&Yes" (default, Enter) answers Yes, "&No" or Escape No, the close button or Alt+F4
// Cancel; a program told to end meanwhile closes it with Cancel. The scope's windows are given
// back before the dialog goes, so that the activation returns to the window it belongs to.
ConfirmAnswer RunConfirmDialog(Application& application, const std::string& question,
                               ModalScope& scope);

}  // namespace kelvray
