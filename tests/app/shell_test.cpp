// How the shell ends the process: normally after the window closes, through the fatal
// error report otherwise, and with one line on standard error when there is no display.
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Ended {
  QProcess::ExitStatus status;
  int code;
  QString out;
  QString err;
};

// program is a path relative to the folder of this test program.
Ended Run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(program), args);
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
  }
  // Windows' C runtime ends text lines with "\r\n".
  const auto text = [](const QByteArray& bytes) { return QString::fromUtf8(bytes).replace("\r\n", "\n"); };
  return {process.exitStatus(), process.exitCode(), text(process.readAllStandardOutput()),
          text(process.readAllStandardError())};
}

// What a parent sees of the exit code -1: all 32 bits on Windows, the low 8 bits elsewhere.
#ifdef Q_OS_WIN
constexpr int kFatalSeen = -1;
#else
constexpr int kFatalSeen = 255;
#endif

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void EndsWithReportOrNormally_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("boxText");  // empty: no box may appear

    QTest::newRow("closing the window returns 0 without a box") << "window-closed" << 0 << "";
    QTest::newRow("window factory throws: report, exit code -1")
        << "factory-throws" << kFatalSeen << "主窗口无法创建，程序将退出。  form resource missing";
    QTest::newRow("window factory builds nothing: report, exit code -1")
        << "factory-returns-nothing" << kFatalSeen << "主窗口无法创建，程序将退出。";
    QTest::newRow("exception leaves an event handler: report, exit code -1")
        << "handler-throws" << kFatalSeen << "程序内部出错，将退出。  handler failed";
    QTest::newRow("failed memory request in a handler: report, exit code -1")
        << "handler-runs-out-of-memory" << kFatalSeen << "内存不足，程序将退出。";
    QTest::newRow("non-standard exception in a handler: report, exit code -1")
        << "handler-throws-non-standard" << kFatalSeen << "程序内部出错，将退出。";
  }

  void EndsWithReportOrNormally() {
    QFETCH(QString, scenario);
    QFETCH(int, exitCode);
    QFETCH(QString, boxText);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");

    const Ended ended = Run(TAVRILO_PROBE, {scenario}, env);

    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, exitCode);
    const QStringList lines = ended.out.split('\n', Qt::SkipEmptyParts);
    if (boxText.isEmpty()) {
      QVERIFY2(!ended.out.contains("box"), qPrintable(ended.out));
      QVERIFY(lines.contains("returned 0"));
      QVERIFY(lines.contains("closing shown window"));
    } else {
      // One box, owned by no window, modal, one button; the handler never resumed.
      QCOMPARE(lines.size(), 2);
      QCOMPARE(lines[0], QString("box parent=none modal=1 buttons=1"));
      QVERIFY2(lines[1].startsWith("box text=" + boxText), qPrintable(lines[1]));
    }
  }

  // Whatever code the event loop ends with is the process's exit code.
  void ReturnsTheEventLoopsCode() {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");

    const Ended ended = Run(TAVRILO_PROBE, {"loop-exits-with-code"}, env);

    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 3);
    QCOMPARE(ended.out.split('\n', Qt::SkipEmptyParts), QStringList{"returned 3"});
  }

  // Windows: every plugin is linked in, so no folder but the program's own is searched, not
  // even one named in QT_PLUGIN_PATH. Elsewhere the system's Qt finds its display and
  // input-method plugins in its own folder.
  void SearchesNoPluginFolderOfOthersOnWindows() {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_PLUGIN_PATH", QDir::tempPath());

    const Ended ended = Run(TAVRILO_PROBE, {"plugin-folders"}, env);

    QCOMPARE(ended.code, 0);
    const QStringList folders =
        ended.out.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^plugin folder="));
#ifdef Q_OS_WIN
    QCOMPARE(folders, QStringList{"plugin folder=" + QCoreApplication::applicationDirPath()});
#else
    QVERIFY2(folders.contains("plugin folder=" + QLibraryInfo::path(QLibraryInfo::PluginsPath)),
             qPrintable(ended.out));
#endif
  }

  void NoDisplayEndsWithOneLineOnStderr_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");  // empty: unset

#ifndef Q_OS_WIN  // Windows has no X display to miss
    QTest::newRow("unreachable X display") << "xcb" << ":65000";
    QTest::newRow("no display named") << "xcb" << "";
#endif
    QTest::newRow("unknown platform plugin") << "no-such-platform" << ":65000";
  }

  void NoDisplayEndsWithOneLineOnStderr() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
    env.remove("WAYLAND_DISPLAY");
    if (display.isEmpty())
      env.remove("DISPLAY");
    else
      env.insert("DISPLAY", display);

    const Ended ended = Run(TAVRILO_BINARY, {}, env);

    QCOMPARE(ended.status, QProcess::NormalExit);  // no abort, no core dump
    QVERIFY(ended.code != 0);
    QVERIFY(ended.out.isEmpty());
    QVERIFY2(ended.err.startsWith("tavrilo: cannot open a display: ") && ended.err.count('\n') == 1,
             qPrintable(ended.err));
  }
};

QTEST_GUILESS_MAIN(ShellTest)
#include "shell_test.moc"
