#pragma once
// Message boxes: the way every window tells the user something or asks a question.

#include <QString>

namespace dw {

enum class MessageIcon { Exclamation, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct Message {
    QString text;
    QString title;  // empty means the application title
    MessageIcon icon = MessageIcon::Exclamation;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultButton = MessageAnswer::Ok;
};

inline const QString kApplicationTitle = QStringLiteral("Doorwarden Pro");

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;

    // Shows the box and returns the button pressed. A box without a title gets the
    // application title.
    MessageAnswer show(Message message) {
        if (message.title.isEmpty()) message.title = kApplicationTitle;
        return present(message);
    }

    // The common case: an OK box with the exclamation icon.
    void warn(const QString& text, const QString& title = {}) {
        show({text, title, MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok});
    }

  protected:
    virtual MessageAnswer present(const Message& message) = 0;
};

}  // namespace dw
