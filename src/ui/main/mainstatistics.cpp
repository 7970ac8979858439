// The two frames of counts in the main window: "User Statistics" and "Log Statistics".
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "ui/main/Main.h"
#include "ui/main/loglabel.h"

namespace dw {
namespace {

// One caption-and-count row: the object names of both labels, the caption text, and a separate tip
// for each of the two labels.
struct CountRow {
    const char* captionName;
    QString caption;
    const char* countName;
    QString captionTip;
    QString countTip;
};

QLabel* makeLabel(const char* name, const QString& text, const QString& tip, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(tip);
    return label;
}

// Column 1 takes all spare width and each count is right-aligned in it, so the counts line up at
// the frame's right edge. Zero vertical spacing packs the rows tightly.
QGridLayout* countGrid(QGroupBox* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(1, 1);
    return grid;
}

// A caption and its count on one row. The caption is the count's buddy, so that assistive
// technology reads the count as the number it is, labelled by the caption.
QLabel* addCountRow(QGridLayout* grid, const CountRow& row, const QString& initial,
                    QLabel* caption) {
    // The new row goes below every row already in the grid, so rows appear in the order they are
    // added.
    const int rowIndex = grid->rowCount();
    // The grid's parent widget is the group box it was made on, so the count becomes a child of
    // the frame.
    auto* count = makeLabel(row.countName, initial, row.countTip, grid->parentWidget());
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(count);
    grid->addWidget(caption, rowIndex, 0);
    grid->addWidget(count, rowIndex, 1);
    return count;
}

}  // namespace

// Builds the five user-count rows and stores each count label in its member; reload later writes
// the numbers into these labels.
QGroupBox* Main::buildUserStatistics(QWidget* client) {
    auto* frame = new QGroupBox(QStringLiteral("User Statistics"), client);
    frame->setObjectName(QStringLiteral("Frame1"));
    QGridLayout* grid = countGrid(frame);
    const QString users = QStringLiteral("Total Number of Users.");
    const QString admins = QStringLiteral("Total Number of Administrators.");
    const QString disabled = QStringLiteral("Total Number of Disabled Users.");
    const QString canChange =
        QStringLiteral("Total umber of Users That Can Change Their Password.");
    const QString mustChange =
        QStringLiteral("Total Number of Users That Will Be Forced to Change Their Passwords.");
    const CountRow rows[] = {
        {"totalUsersLabel", QStringLiteral("Total Users:"), "userNumber", users, users},
        {"Label1", QStringLiteral("Total Administrators:"), "adminNumber", admins, admins},
        {"Label2", QStringLiteral("Disabled Users:"), "disabledNumber", disabled, disabled},
        {"Label3", QStringLiteral("Users that can change password:"), "cpassNumber", canChange,
         canChange},
        {"Label4", QStringLiteral("Users that must change password:"), "mcpassNumber", mustChange,
         mustChange},
    };
    // Paired with rows by index: the count for rows[i] is stored through counts[i], so the two
    // arrays must keep the same order. Each count starts at "0", the same text reload writes
    // before it reads the files.
    QLabel** counts[] = {&userNumber_, &adminNumber_, &disabledNumber_, &cpassNumber_,
                         &mcpassNumber_};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        QLabel* caption =
            makeLabel(rows[i].captionName, rows[i].caption, rows[i].captionTip, frame);
        *counts[i] = addCountRow(grid, rows[i], QStringLiteral("0"), caption);
        // Pointing at a user count or its caption returns the log labels to blue.
        for (QLabel* label : {caption, *counts[i]}) {
            // Mouse tracking makes the label receive move events with no button held, which the
            // hover rule needs.
            label->setMouseTracking(true);
            hoverRules_.insert(label, Hover::AllBlue);
        }
    }
    return frame;
}

// Builds the three log-count rows with LogLabel captions and stores each count label in its member
// for reload to fill.
QGroupBox* Main::buildLogStatistics(QWidget* client) {
    auto* frame = new QGroupBox(QStringLiteral("Log Statistics"), client);
    frame->setObjectName(QStringLiteral("Frame2"));
    QGridLayout* grid = countGrid(frame);
    const QString admin = QStringLiteral("Total Number of Administrator Log Events.");
    const QString errors = QStringLiteral("Total Number of Error Log Events.");
    // The login caption's tip says Login Events while its count's tip says Startup Log Events; the
    // other two rows use one tip for both labels.
    const CountRow rows[] = {
        {"Label5", QStringLiteral("Login  Events:"), "startNumber",
         QStringLiteral("Total Number of Login Events."),
         QStringLiteral("Total Number of Startup Log Events.")},
        {"Label6", QStringLiteral("Admin Log Events:"), "adminLNumber", admin, admin},
        {"Label7", QStringLiteral("Error Log Events:"), "errorNumber", errors, errors},
    };
    // Same order as rows. Each count starts at "-1", the text reload shows for a log count before
    // the logs are read.
    QLabel** counts[] = {&startNumber_, &adminLNumber_, &errorNumber_};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto* caption = new LogLabel(QString::fromLatin1(rows[i].captionName), rows[i].caption,
                                     rows[i].captionTip, frame);
        caption->setMouseTracking(true);
        // Log captions get the Highlight rule, while the user rows use AllBlue.
        hoverRules_.insert(caption, Hover::Highlight);
        // Each caption is kept in logLabels_ at the same index as its row.
        logLabels_[i] = caption;
        *counts[i] = addCountRow(grid, rows[i], QStringLiteral("-1"), caption);
    }
    return frame;
}

}  // namespace dw
