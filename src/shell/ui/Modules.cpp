#include "app/ui/PageWiring.h"

#include "app/ui/MainForm.h"
#include "app/ui/OptionsPageWiring.h"
#include "books/ui/BooksModule.h"
#include "journal/ui/JournalModule.h"

namespace velmora {

void installPages(TMainForm& form) {
    // The users and settings come first: the others take the shared user
    // choice, the settings rows and the users page from them.
    UsersAndSettings* parts = installUsersAndSettings(form);
    installBooks(form, *parts->usersPage, parts->users);
    installJournals(form);
}

} // namespace velmora
