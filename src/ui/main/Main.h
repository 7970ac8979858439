#pragma once
// The main window: the user list, the counts, the menus and the toolbar pictures.

#include <QHash>
#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "platform/platform.h"
#include "ui/main/mainmenus.h"
#include "userdb/userfiles.h"

class QGroupBox;
class QLabel;
class QListWidget;

namespace dw {

class LogLabel;
class ToolbarPicture;
class frmALock;
class newUserForm;
class userOpsForm;

class Main : public QMainWindow {
    Q_OBJECT
  public:
    Main(Platform& platform, Session& session, QWidget* parent = nullptr);
    ~Main() override;

    // Rebuilds the user list and the eight counts from the files.
    void reload();
    // Called by a dialog on its way out: the window is enabled, shown and activated, and shows
    // what the dialog changed.
    void returnFromDialog();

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
    void connectCommands();
    void centreOnScreen();

    // Reload steps.
    bool fillUserList();
    std::optional<long long> countOrRecreate(UserFile file, const QString& missingText);

    void setLogLabelsBlue();
    void applyHover(QWidget* under);
    void trackActivation(QWidget* window);
    void viewTextFile(std::string_view relativePath);
    std::vector<std::string> selectedNames() const;

    Platform& platform_;
    Session& session_;
    UserDatabase users_;

    MainMenus menus_;
    QListWidget* userList_ = nullptr;
    // The names as the file holds them, in list order: the list shows them as text, the
    // files need the exact bytes back.
    std::vector<std::string> entryBytes_;

    QLabel* userNumber_ = nullptr;
    QLabel* adminNumber_ = nullptr;
    QLabel* disabledNumber_ = nullptr;
    QLabel* cpassNumber_ = nullptr;
    QLabel* mcpassNumber_ = nullptr;
    QLabel* startNumber_ = nullptr;
    QLabel* adminLNumber_ = nullptr;
    QLabel* errorNumber_ = nullptr;
    std::array<LogLabel*, 3> logLabels_{};
    QHash<const QObject*, Hover> hoverRules_;

    // Whether another window of the program (popups and modal message boxes aside) was
    // activated after this one was last active or reloaded.
    bool anotherWindowWasActive_ = false;
    // The lock dialog stays loaded, hidden, between uses.
    std::unique_ptr<frmALock> lockDialog_;
    // The user editor dialogs are only hidden between uses. They are top-level windows of
    // their own: a child of this window would be disabled along with it.
    std::unique_ptr<newUserForm> newUserDialog_;
    std::unique_ptr<userOpsForm> userOpsDialog_;
    newUserForm& newUserDialog();
    bool shownOnce_ = false;
};

}  // namespace dw
