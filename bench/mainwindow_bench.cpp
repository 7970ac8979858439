// The main window's own reload and first painting at 1,000, 10,000 and 100,000 users, beside
// their floors: merely reading the same files (in userdb_bench.cpp), and a bare Qt window that
// shows the same names, already sorted, in a QListView over a plain QStringListModel.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCollator>
#include <QListView>
#include <QStringListModel>
#include <algorithm>
#include <memory>

#include "bench/scratchinstall.h"
#include "platform/session.h"
#include "ui/main/Main.h"
#include "ui/platform/platform.h"
#include "ui/platform/qtext1252.h"
#include "userdb/userfiles.h"

namespace dw::bench {
namespace {

// The services the window needs; a healthy installation never asks for any of them.
struct QuietPlatform {
    class NoMessages final : public MessageBoxes {
      protected:
        MessageAnswer present(const Message&) override {
            std::abort();  // a reload of a healthy installation shows no message
        }
    };
    class NoLauncher final : public ProgramLauncher {
      public:
        LaunchResult start(const std::string&, WindowStyle) override { return {}; }
    };
    class NoClipboard final : public Clipboard {
      public:
        QString text() const override { return {}; }
        void setText(const QString&) override {}
    };
    class FixedClock final : public Clock {
      public:
        LocalDateTime now() const override { return {2000, 1, 5, 0, 1, 0}; }
    };
    class NoEnd final : public ProgramEnd {
      public:
        void end() override {}
        bool ended() const override { return false; }
    };
    class OnlyCopy final : public SingleInstance {
      public:
        bool anotherCopyRunning() override { return false; }
    };

    NoMessages messages;
    NoLauncher launcher;
    NoClipboard clipboard;
    FixedClock clock;
    NoEnd programEnd;
    OnlyCopy singleInstance;
    RealFileSystem files;
    Platform platform{messages, launcher, clipboard, clock, programEnd, singleInstance, files};
};

// Shows the window and paints it completely, as the first showing on screen does.
void showPainted(QWidget& window) {
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
}

// The reload the window runs on every return to it: the list and the eight counts. The names
// are unchanged between reloads, as after most dialogs.
void BM_MainReload(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    QuietPlatform quiet;
    Session session(install.dir());
    Main window(quiet.platform, session);
    showPainted(window);  // the first showing reloads once
    for (auto _ : state) window.reload();
}
BENCHMARK(BM_MainReload)->Apply(userCounts);

// A window's first reload: every name converted, keyed and sorted. The window is made and
// dropped outside the timing.
void BM_MainReloadFirst(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    QuietPlatform quiet;
    Session session(install.dir());
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Main>(quiet.platform, session);
        state.ResumeTiming();
        window->reload();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainReloadFirst)->Apply(userCounts);

// A new main window shown and painted: its reload included.
void BM_MainWindowShown(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    QuietPlatform quiet;
    Session session(install.dir());
    for (auto _ : state) {
        Main window(quiet.platform, session);
        showPainted(window);
    }
}
BENCHMARK(BM_MainWindowShown)->Apply(userCounts);

// A bare window: the same names, sorted beforehand, in a QListView of the same size over a
// QStringListModel.
void BM_BareListShown(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    RealFileSystem files;
    const UserDatabase db(files, install.dir());
    QStringList names;
    for (const std::string& line :
         db.readLines(UserFile::Names).value_or(std::vector<std::string>{})) {
        if (!line.empty()) names << fromCp1252(line);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), collator);
    for (auto _ : state) {
        QListView view;
        QStringListModel model(names);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(145, 199);
        showPainted(view);
    }
}
BENCHMARK(BM_BareListShown)->Apply(userCounts);

}  // namespace
}  // namespace dw::bench
