// The reload of the main window: the user list and the eight counts, rebuilt from the files.
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <algorithm>
#include <utility>

#include "logs/eventlogs.h"
#include "platform/qtext1252.h"
#include "platform/textfile.h"
#include "ui/main/Main.h"
#include "ui/main/userlistmodel.h"
#include "userdb/administrators.h"
#include "userdb/failuretext.h"
#include "userdb/listorder.h"

namespace dw {
namespace {

QString shown(const InstallDir& dir, std::string_view relative) {
    return fromCp1252(dir.display(relative));
}

// The names of usernams.ini in list order. Sorted once here rather than item by item in the
// list: the list may hold many thousand users, so each name's key is made once.
std::vector<UserListModel::Entry> sortedEntries(std::string_view content, const QLocale& locale) {
    // A line of blanks is a name; only a bare line end is not.
    const std::vector<std::string_view> names = nonEmptyLines(content);
    const std::string language =
        locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    std::vector<UserListModel::Entry> sorted;
    sorted.reserve(names.size());
    for (std::size_t index : userListOrder(names, language)) {
        sorted.push_back({std::string(names[index]), fromCp1252(names[index])});
    }
    return sorted;
}

}  // namespace

void Main::reload() {
    anotherWindowWasActive_ = false;
    for (QLabel* count :
         {userNumber_, adminNumber_, disabledNumber_, cpassNumber_, mcpassNumber_}) {
        count->setText(QStringLiteral("0"));
    }
    for (QLabel* count : {startNumber_, adminLNumber_, errorNumber_}) {
        count->setText(QStringLiteral("-1"));
    }

    if (!fillUserList()) return;

    // No repair path exists for the administrators' file: a missing one counts no one. A name
    // there that is not a user is no administrator.
    adminNumber_->setText(QString::number(countAdministrators(users_, shownNames_->content)));

    const InstallDir& dir = session_.installDir;
    const std::pair<UserFile, QString> flagFiles[] = {
        {UserFile::Disabled,
         QStringLiteral("A required file, ") + shown(dir, messagePath(UserFile::Disabled)) +
             QStringLiteral(", is missing.  Click OK to create a new file and try to continue.")},
        {UserFile::CanChange,
         QStringLiteral("An error occured while opening ") +
             shown(dir, messagePath(UserFile::CanChange)) +
             QStringLiteral(".  Doorwarden will create a new file, and try to resume.")},
        {UserFile::MustChange,
         QStringLiteral("An error occured while opening ") +
             shown(dir, messagePath(UserFile::MustChange)) +
             QStringLiteral(".  Doorwarden will create a new file, and try to resume.")},
    };
    QLabel* flagCounts[] = {disabledNumber_, cpassNumber_, mcpassNumber_};
    for (std::size_t i = 0; i < std::size(flagFiles); ++i) {
        const std::optional<long long> count =
            countOrRecreate(flagFiles[i].first, flagFiles[i].second);
        if (!count) return;  // the program has ended
        flagCounts[i]->setText(QString::number(*count));
    }

    // A missing log shows -1, as an empty one does.
    const EventLogs logs(platform_.files, dir, platform_.clock);
    startNumber_->setText(QString::number(logs.countEvents(LogFile::Locker)));
    adminLNumber_->setText(QString::number(logs.countEvents(LogFile::Admin)));
    errorNumber_->setText(QString::number(logs.countEvents(LogFile::Error)));
}

bool Main::fillUserList() {
    std::optional<std::string> content = users_.readContent(UserFile::Names);
    if (!content) {
        userModel_->clear();
        shownNames_.reset();
        platform_.messages.show({QStringLiteral("A required file, ") +
                                     shown(session_.installDir, messagePath(UserFile::Names)) +
                                     QStringLiteral(", was not found.  Doorwarden will now exit."),
                                 QStringLiteral("USERNAMS.INI Error")});
        platform_.programEnd.end();
        return false;
    }

    const QLocale locale;
    const QString language = locale.bcp47Name();
    if (shownNames_ && shownNames_->language == language && shownNames_->content == *content) {
        userModel_->resetToSameEntries();
    } else {
        // Forgotten first: should the list not be built, no later reload trusts it.
        shownNames_.reset();
        userModel_->setEntries(sortedEntries(*content, locale));
        shownNames_ = ShownNames{std::move(*content), language};
    }
    userNumber_->setText(QString::number(userModel_->count()));
    return true;
}

std::optional<long long> Main::countOrRecreate(UserFile file, const QString& missingText) {
    if (std::optional<long long> count = users_.countEntries(file)) return count;
    platform_.messages.warn(missingText);
    // A file that exists but could not be read keeps its content; only a missing one is made.
    Status status = users_.createIfMissing(file);
    if (status.ok()) {
        if (std::optional<long long> count = users_.countEntries(file)) return count;
        status = Status::failure(installFile(file), FileOperation::Read);
    }
    // Asking again could only repeat the same failure: the program cannot go on without it.
    platform_.messages.warn(
        fromCp1252(failureText(status, session_.installDir, Consequence::ProgramEnds)));
    platform_.programEnd.end();
    return std::nullopt;
}

}  // namespace dw
