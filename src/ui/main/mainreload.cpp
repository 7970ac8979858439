// The reload of the main window: the user list and the eight counts, rebuilt from the files.
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <algorithm>
#include <utility>

#include "logs/eventlogs.h"
#include "platform/textfile.h"
#include "status/failuretext.h"
#include "ui/main/Main.h"
#include "ui/main/userlistmodel.h"
#include "ui/platform/qtext1252.h"
#include "userdb/listorder.h"
#include "userdb/statistics.h"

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

    StatisticsRead read = ReadStatistics(installation_.database, installation_.logs);
    if (!read.userNames) {
        endForMissingUserNames();
        return;
    }
    fillUserList(std::move(*read.userNames));
    const Statistics& counts = read.counts;
    userNumber_->setText(QString::number(counts.users));
    adminNumber_->setText(QString::number(counts.administrators));
    for (UserFile file : read.notOpened) platform_.messages.warn(flagFileMissingText(file));
    if (!read.status.ok()) {
        // Asking again could only repeat the same failure: the program cannot go on without it.
        platform_.messages.warn(
            fromCp1252(failureText(read.status, session_.installDir, Consequence::ProgramEnds)));
        platform_.programEnd.end();
        return;
    }
    const std::pair<QLabel*, long long> shownCounts[] = {
        {disabledNumber_, counts.disabled},  {cpassNumber_, counts.canChange},
        {mcpassNumber_, counts.mustChange},  {startNumber_, counts.loginEvents},
        {adminLNumber_, counts.adminEvents}, {errorNumber_, counts.errorEvents},
    };
    for (const auto& [label, count] : shownCounts) label->setText(QString::number(count));
}

void Main::endForMissingUserNames() {
    userModel_->clear();
    shownNames_.reset();
    platform_.messages.show({QStringLiteral("A required file, ") +
                                 shown(session_.installDir, messagePath(UserFile::Names)) +
                                 QStringLiteral(", was not found.  Doorwarden will now exit."),
                             QStringLiteral("USERNAMS.INI Error")});
    platform_.programEnd.end();
}

// The message before a missing flag file is made anew, each in its own words.
QString Main::flagFileMissingText(UserFile file) const {
    const QString path = shown(session_.installDir, messagePath(file));
    if (file == UserFile::Disabled) {
        return QStringLiteral("A required file, ") + path +
               QStringLiteral(", is missing.  Click OK to create a new file and try to continue.");
    }
    return QStringLiteral("An error occured while opening ") + path +
           QStringLiteral(".  Doorwarden will create a new file, and try to resume.");
}

void Main::fillUserList(std::string content) {
    const QLocale locale;
    const QString language = locale.bcp47Name();
    if (shownNames_ && shownNames_->language == language && shownNames_->content == content) {
        userModel_->resetToSameEntries();
        return;
    }
    // Forgotten first: should the list not be built, no later reload trusts it.
    shownNames_.reset();
    userModel_->setEntries(sortedEntries(content, locale));
    shownNames_ = ShownNames{std::move(content), language};
}

}  // namespace dw
