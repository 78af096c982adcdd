// The yardsticks for Tavrilo's start-up time and memory: the least a Qt 6 Widgets program
// needs to show a window of the same size, started the same way (the toolkit gets no
// arguments). With --label it also shows one line of Chinese text, which separates the cost
// of text rendering and a CJK font from the cost of the program itself. With --translator it
// first installs Qt's own Chinese translation from a linked-in resource, as a program with
// Chinese context menus would, so that the cost of that step shows on its own.
#include <QApplication>
#include <QLabel>
#include <QTranslator>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
  bool withLabel = false;
  bool withTranslator = false;
  for (int i = 1; i < argc; ++i) {
    withLabel = withLabel || std::strcmp(argv[i], "--label") == 0;
    withTranslator = withTranslator || std::strcmp(argv[i], "--translator") == 0;
  }
  static char name[] = "minimal_window";
  static int toolkitArgc = 1;
  static char* toolkitArgv[] = {name, nullptr};
  QApplication app(toolkitArgc, toolkitArgv);
  QTranslator translator;
  if (withTranslator) {
    if (!translator.load(QStringLiteral(":/i18n/qtbase_zh_CN.qm"))) return 3;
    QApplication::installTranslator(&translator);
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal"));
  window.setFixedSize(453, 423);
  if (withLabel) (new QLabel(QStringLiteral("随机抽号"), &window))->move(96, 168);
  window.show();
  return QApplication::exec();
}
