/*
 * Builds the read-only viewer. The file is read whole and decoded from Windows-1252, with every
 * line end made LF. It is shown in a fixed-width, unwrapped box below a note that names the editor
 * command that failed and, when so, says the file is missing or unreadable. showTextViewer creates
 * the viewer without a parent and lets it delete itself when closed.
 */
#include "ui/viewer/textviewer.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/textfile.h"
#include "ui/platform/qtext1252.h"

namespace dw {
namespace {

// Lines end at CR LF, a lone LF or a lone CR, as every reader of the program takes them.
QString shownText(const std::string& bytes) {
    QString text = fromCp1252(bytes);
    // CR LF must become LF before lone CRs are replaced; the other order would turn "a\r\nb" into
    // "a\n\nb", an extra blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString noteFor(const FileToView& file, bool exists, bool read) {
    QString note = QStringLiteral("The text editor could not be started with the command line:  ") +
                   file.commandTried +
                   QStringLiteral("\nThe file is shown here and cannot be changed.");
    // A missing file is also an unread one, so the missing case is tested first and only that
    // reason is added.
    if (!exists) return note + QStringLiteral("\nThe file does not exist.");
    if (!read) return note + QStringLiteral("\nThe file could not be read.");
    return note;
}

}  // namespace

TextViewer::TextViewer(FileSystem& files, const FileToView& file, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("textViewer"));
    setWindowTitle(file.title);
    setModal(false);

    const std::optional<std::string> content = readWholeFile(files, file.file);
    // A successful read proves the file exists, so exists() is asked only after a failed read, to
    // tell a missing file from an unreadable one.
    const bool exists = content.has_value() || files.exists(file.file);

    note_ = new QLabel(noteFor(file, exists, content.has_value()), this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setAccessibleName(file.title);
    text_->setPlainText(content ? shownText(*content) : QString());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    // The Close button's rejected signal calls close() on the viewer. With the WA_DeleteOnClose
    // set by showTextViewer, closing also deletes the viewer.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(note_);
    column->addWidget(text_, 1);
    column->addWidget(buttons);
    resize(720, 480);
    text_->setFocus();
}

void showTextViewer(FileSystem& files, const FileToView& file) {
    auto* viewer = new TextViewer(files, file);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

}  // namespace dw
