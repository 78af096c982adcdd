#include "app/widget_translations.h"

#include <cstring>

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace tavrilo {

namespace {

// Qt's file writes 撤消 for the edit boxes' Undo, an older form; today's Simplified Chinese,
// and the desktops around the program, write 撤销. Asked before Qt's file, it answers only
// that text and leaves every other one to Qt's translation.
class CurrentWording : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    const bool editBox = std::strcmp(context, "QWidgetTextControl") == 0 || std::strcmp(context, "QLineEdit") == 0;
    if (editBox && std::strcmp(sourceText, "&Undo") == 0) return QStringLiteral("撤销(&U)");
    return {};
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallWidgetTranslations(QCoreApplication& app) {
  // Owned by the application, which must hold them as long as any widget asks for a text.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm")) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  // Installed last, so asked first.
  QCoreApplication::installTranslator(new CurrentWording(&app));
  return true;
}

}  // namespace tavrilo
