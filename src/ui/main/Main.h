#pragma once
// The main window: the user list, the counts, the menus and the toolbar pictures.

#include <QHash>
#include <QMainWindow>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/installation.h"
#include "logs/eventlogs.h"
#include "platform/session.h"
#include "ui/common/commandprogress.h"
#include "ui/common/dialogopener.h"
#include "ui/common/mainwindowlink.h"
#include "ui/main/mainmenus.h"
#include "ui/platform/platform.h"
#include "userdb/userfiles.h"

class QGroupBox;
class QLabel;
class QListView;

namespace dw {

class LogLabel;
class ToolbarPicture;
class UserListModel;

class Main : public QMainWindow, public MainWindowLink {
    Q_OBJECT
  public:
    Main(Platform& platform, Session& session, QWidget* parent = nullptr);
    ~Main() override;

    // The dialogs behind the commands. Until it is set, and for every dialog it does not
    // have, the commands that open a dialog stay disabled.
    void setDialogOpener(DialogOpener& opener);

    // Rebuilds the user list and the eight counts from the files.
    void reload();

    // How long a command that works through many users runs before it shows its progress.
    void setProgressDelay(std::chrono::milliseconds delay) { progressDelay_ = delay; }

    // How the dialogs reach this window.
    void enableMainWindow() override { setEnabled(true); }
    void disableMainWindow() override { setEnabled(false); }
    void hideMainWindow() override { hide(); }
    void showMainWindow() override { show(); }
    void returnFromDialog() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private slots:
    // One slot per command, whatever menu item, picture or event starts it.
    void newCommand();
    void openCommand();
    void deleteCommand();
    void backupCommand();
    void restoreCommand();
    void checkDatabaseCommand();
    void viewLoginEvents();
    void viewAdminLog();
    void viewErrorLog();
    void clearAllLogsCommand();
    void exitCommand();
    void copyCommand();
    void pasteCommand();
    void selectAllCommand();
    void preferencesCommand();
    void logsDialogCommand();
    void documentationCommand();
    void aboutCommand();
    void lockCommand();

  private:
    enum class Hover { LeaveColours, AllBlue, Highlight };

    void buildWindow();
    void buildUserList(QWidget* client);
    QGroupBox* buildUserStatistics(QWidget* client);
    QGroupBox* buildLogStatistics(QWidget* client);
    void buildPictures(QWidget* client);
    void chainPicturesAfterList();
    void connectCommands();
    void enableDialogCommands();
    void openDialog(DialogId id, const DialogOpener::TextSource& text = {});

    // Reload steps.
    void fillUserList(std::string content);
    void endForMissingUserNames();
    QString flagFileMissingText(UserFile file) const;

    void setLogLabelsBlue();
    void applyHover(QWidget* under);
    void trackActivation(QWidget* window);
    bool keepSelectionOnRightButton(QObject* watched, QEvent* event) const;
    void viewTextFile(std::string_view relativePath);
    std::vector<std::string> selectedNames() const;
    bool confirmDeletion(const std::string& name);

    Platform& platform_;
    Session& session_;
    Installation installation_;

    MainMenus menus_;
    QListView* userList_ = nullptr;
    // The names in list order: the list shows them as text, the files need the exact bytes.
    UserListModel* userModel_ = nullptr;
    std::chrono::milliseconds progressDelay_ = kShowProgressAfter;
    // The bytes of usernams.ini the list was last built from, and the language that ordered
    // it. Most returns to the window find the file unchanged: the list is then kept, and no
    // name converted or sorted again.
    struct ShownNames {
        std::string content;
        QString language;
    };
    std::optional<ShownNames> shownNames_;

    QLabel* userNumber_ = nullptr;
    QLabel* adminNumber_ = nullptr;
    QLabel* disabledNumber_ = nullptr;
    QLabel* cpassNumber_ = nullptr;
    QLabel* mcpassNumber_ = nullptr;
    QLabel* startNumber_ = nullptr;
    QLabel* adminLNumber_ = nullptr;
    QLabel* errorNumber_ = nullptr;
    std::array<LogLabel*, 3> logLabels_{};
    std::vector<ToolbarPicture*> pictures_;
    QHash<const QObject*, Hover> hoverRules_;

    // Whether another window of the program (popups and modal message boxes aside) was
    // activated after this one was last active or reloaded.
    bool anotherWindowWasActive_ = false;
    DialogOpener* dialogs_ = nullptr;
    // The pictures and menu items that open a dialog, by the dialog they open.
    std::vector<std::pair<QObject*, DialogId>> dialogCommands_;
    bool shownOnce_ = false;
};

}  // namespace dw
