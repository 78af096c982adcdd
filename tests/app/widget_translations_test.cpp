// Qt's own widget texts that the program builds in: the edit boxes' context menus read
// Chinese like the rest of the window.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include "app/widget_translations.h"
#include "ui/main_window.h"
// moc cannot read the enumerators' non-ASCII names, and needs none of them.
#ifndef Q_MOC_RUN
#include "ui/form.h"
#endif

namespace {

// The menu's item texts without mnemonics ("撤销(&U)") and shortcuts ("\tCtrl+Z").
QStringList ItemTexts(QMenu& menu) {
  static const QRegularExpression mnemonic(QStringLiteral(R"(\(&.\)|&)"));
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    texts << action->text().section(u'\t', 0, 0).remove(mnemonic).trimmed();
  }
  return texts;
}

std::unique_ptr<QMenu> ContextMenu(QWidget* control) {
  if (auto* box = qobject_cast<QPlainTextEdit*>(control)) return std::unique_ptr<QMenu>(box->createStandardContextMenu());
  if (auto* field = qobject_cast<QLineEdit*>(control)) return std::unique_ptr<QMenu>(field->createStandardContextMenu());
  return nullptr;
}

}  // namespace

class WidgetTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(tavrilo::InstallWidgetTranslations(*QApplication::instance())); }

  void ContextMenusReadChinese_data() {
    QTest::addColumn<uint>("control");
    QTest::newRow("results box (multi-line)") << static_cast<uint>(tavrilo::ui::ControlId::编辑框3);
    QTest::newRow("start field (single-line)") << static_cast<uint>(tavrilo::ui::ControlId::编辑框1);
    QTest::newRow("count field (single-line, default font)") << static_cast<uint>(tavrilo::ui::ControlId::编辑框5);
  }
  void ContextMenusReadChinese() {
    QFETCH(uint, control);
    const auto window = tavrilo::ui::BuildMainWindow();
    const auto menu = ContextMenu(window->Control(static_cast<tavrilo::ui::ControlId>(control)));
    QVERIFY(menu != nullptr);
    const QStringList expected{QStringLiteral("撤销"), QStringLiteral("重做"), QStringLiteral("剪切"),
                               QStringLiteral("复制"), QStringLiteral("粘贴"), QStringLiteral("删除"),
                               QStringLiteral("全选")};
    QCOMPARE(ItemTexts(*menu), expected);
  }
};

QTEST_MAIN(WidgetTranslationsTest)
#include "widget_translations_test.moc"
