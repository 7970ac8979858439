// The reload of the main window: the user list and the eight counts, rebuilt from the files.
#include <QCollator>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <algorithm>
#include <utility>

#include "logs/eventlogs.h"
#include "platform/qtext1252.h"
#include "ui/main/Main.h"
#include "userdb/failuretext.h"

namespace dw {
namespace {

QString shown(const InstallDir& dir, std::string_view relative) {
    return fromCp1252(dir.display(relative));
}

// Alphabetical order as the administrator's language has it, case ignored: accented letters
// stand among their base letters. The C locale has no language of its own; it gets the common
// order that every language starts from rather than the order of the character codes.
QCollator userListCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

}  // namespace

void Main::reload() {
    anotherWindowWasActive_ = false;
    userList_->clear();
    entryBytes_.clear();
    for (QLabel* count :
         {userNumber_, adminNumber_, disabledNumber_, cpassNumber_, mcpassNumber_}) {
        count->setText(QStringLiteral("0"));
    }
    for (QLabel* count : {startNumber_, adminLNumber_, errorNumber_}) {
        count->setText(QStringLiteral("-1"));
    }

    if (!fillUserList()) return;

    // No repair path exists for the administrators' file: a missing one counts no one.
    adminNumber_->setText(QString::number(users_.countEntries(UserFile::Admins).value_or(0)));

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
    std::optional<std::vector<std::string>> lines = users_.readLines(UserFile::Names);
    if (!lines) {
        platform_.messages.show({QStringLiteral("A required file, ") +
                                     shown(session_.installDir, messagePath(UserFile::Names)) +
                                     QStringLiteral(", was not found.  Doorwarden will now exit."),
                                 QStringLiteral("USERNAMS.INI Error")});
        platform_.programEnd.end();
        return false;
    }

    struct Entry {
        QString text;
        std::string bytes;
        QCollatorSortKey key;
    };
    const QCollator collator = userListCollator();
    std::vector<Entry> entries;
    entries.reserve(lines->size());
    for (std::string& line : *lines) {
        if (line.empty()) continue;  // a line of blanks is a name; only a bare line end is not
        QString text = fromCp1252(line);
        QCollatorSortKey key = collator.sortKey(text);
        entries.push_back({std::move(text), std::move(line), std::move(key)});
    }
    // Sorted once here rather than item by item in the list: the list may hold many thousand
    // users, so each name's key is made once. Names that collate equal keep their file order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key.compare(b.key) < 0; });

    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    entryBytes_.reserve(entries.size());
    for (Entry& entry : entries) {
        texts.push_back(std::move(entry.text));
        entryBytes_.push_back(std::move(entry.bytes));
    }
    userList_->addItems(texts);
    userNumber_->setText(QString::number(entryBytes_.size()));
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
