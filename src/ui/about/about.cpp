/*
 * Builds a fixed About dialog: the title sits between two pictures, with a subtitle below and an
 * OK button centred at the bottom, in a layout that sets the dialog's size. OK calls
 * context_.returnToMain. Closing the window runs Form_Unload, which does the same. reject does
 * nothing.
 */
#include "ui/about/about.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/designfonts.h"
#include "ui/common/productpicture.h"

namespace dw {
namespace {

const QString kPictureTip = QStringLiteral("Doorwarden");
// What the pictures show, for a screen reader.
const QString kPictureName = QStringLiteral("Doorwarden icon: a door with a padlock");

// Both pictures share the tip and the accessible name; only their object names differ.
QLabel* picture(const char* objectName, QWidget* parent) {
    QLabel* label = productPicture(QString::fromLatin1(objectName), kPictureTip, parent);
    label->setAccessibleName(kPictureName);
    return label;
}

QLabel* blueText(const char* objectName, const QString& caption, int pointSize, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFont(timesNewRoman(pointSize, false, false));
    // The label's own palette is copied and changed, so only its text colour differs and its other
    // colour roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

about::about(const DialogContext& context, QWidget* parent)
    : ProgramDialog(context, Closing::Unload, Activation::AtOnce, parent) {
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("Doorwarden Professional"));
    setWindowIcon(productIcon());
    setFont(msSansSerif(8));
    buildControls();
    // This connection must come after buildControls, because okButton_ is still null until that
    // call creates it.
    connect(okButton_, &QPushButton::clicked, this, &about::command1_click);
}

void about::buildControls() {
    auto* title = blueText("Label1", QStringLiteral("Doorwarden Pro 1.1"), 24, this);
    auto* subtitle = blueText("Label2", QStringLiteral("Administration"), 12, this);

    auto* heading = new QHBoxLayout;
    heading->addWidget(picture("Picture1", this));
    // The stretches on both sides keep the title centred between the two pictures as the width
    // changes.
    heading->addStretch();
    heading->addWidget(title);
    heading->addStretch();
    heading->addWidget(picture("Picture2", this));

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Command1"));
    okButton_->setDefault(true);  // Enter presses it
    okButton_->setMinimumWidth(96);

    // Passing this makes the column the dialog's top-level layout, which the size constraint below
    // then applies to.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addLayout(heading);
    column->addWidget(subtitle);
    column->addSpacing(8);
    column->addWidget(okButton_, 0, Qt::AlignHCenter);
    // Exactly as large as its contents need, whatever face stands in for Times New Roman.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// Left empty so that Esc, and any other path that would reject the dialog, leaves it open.
void about::reject() {}

void about::command1_click() {
    context_.returnToMain();  // stays loaded: the next opening shows it again as it is
}

// Reuses the OK handler, so closing the window goes back to the main window just as OK does.
void about::Form_Unload() {
    command1_click();
}

}  // namespace dw
