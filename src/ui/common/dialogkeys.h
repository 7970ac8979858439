#pragma once
// The key preview of the program's dialogs: Enter runs the default command and Esc the cancel
// command, whichever control has the focus, an open drop-down list included. A focused button
// therefore never takes Enter for itself. A button's access key clicks it at once, so that an
// Enter right after it sees the new state.

#include <QObject>
#include <functional>

class QWidget;

namespace dw {

class DialogKeys : public QObject {
  public:
    // Watches `dialog` and every control it holds now; the object lives as long as the dialog.
    DialogKeys(QWidget& dialog, std::function<void()> onEnter, std::function<void()> onEscape);

    // From now on Enter in an open drop-down list only chooses the highlighted entry, as a click
    // would, and closes the list; the dialog's Enter command waits for an Enter of its own.
    void letEnterChooseInOpenLists() { enterChoosesInOpenLists_ = true; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool clickAtOnce(QObject* watched, QEvent* event);
    void closeDropDowns();
    bool anyDropDownOpen() const;

    QWidget& dialog_;
    std::function<void()> onEnter_;
    std::function<void()> onEscape_;
    bool enterChoosesInOpenLists_ = false;
};

}  // namespace dw
