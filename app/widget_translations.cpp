#include "app/widget_translations.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace tavrilo {

bool InstallWidgetTranslations(QCoreApplication& app) {
  // Owned by the application, which must hold it as long as any widget asks for a text.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm")) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace tavrilo
