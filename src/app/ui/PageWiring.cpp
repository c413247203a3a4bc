#include "app/ui/PageWiring.h"

#include "app/ui/MainForm.h"

namespace velmora {

void installPages(TMainForm& form) {
    // Each subsystem adds its page here, for example:
    //   form.setPageContent(QStringLiteral("tsCounts"), new UsersPage(form.book(), form.ui(),
    //   &form));
    (void)form;
}

} // namespace velmora
