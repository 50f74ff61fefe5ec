// The modal Yes/No question that actions ask before they act.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/modal_scope.h"

namespace kelvray {

enum class ConfirmAnswer { Yes, No, Cancel };

// What the dialog's own message loop needs of the program's: whether the program was told to
// end, and the handling of a message that belongs to another of its windows (true when handled).
class ModalLoopHost {
  public:
    virtual ~ModalLoopHost() = default;
    virtual bool Terminated() const = 0;
    virtual bool PreTranslate(MSG& message) = 0;
};

// Shows the question captioned "Confirm", owned by `owner`, and waits for the answer while
// messages go on being handled: "&Yes" (default, Enter) answers Yes, "&No" or Escape No, the
// close button or Alt+F4 Cancel; a program told to end meanwhile closes it with Cancel. The
// scope's windows are given back before the dialog goes, so that the activation returns to the
// window it belongs to.
ConfirmAnswer RunConfirmDialog(HINSTANCE instance, HWND owner, const std::string& question,
                               ModalLoopHost& host, ModalScope& scope);

}  // namespace kelvray
