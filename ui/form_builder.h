#pragma once

#include <array>

#include <QColor>

#include "ui/form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tavrilo::ui {

class ResultsBox;

// The controls of a built form: every one in descriptor order, and typed pointers to those
// the window's handlers read and write. The window owns them all.
struct FormControls {
  std::array<QWidget*, kControlForms.size()> inOrder{};
  QGroupBox* resultsGroup = nullptr;  // 分组框1
  ResultsBox* results = nullptr;      // 编辑框3
  QLabel* effectLabel = nullptr;      // 标签1
  QCheckBox* effect = nullptr;        // 选择框2
  QLineEdit* count = nullptr;         // 编辑框5
  QCheckBox* noRepeat = nullptr;      // 选择框1
  QPushButton* restart = nullptr;     // 按钮2
  QPushButton* draw = nullptr;        // 按钮1
  QLineEdit* end = nullptr;           // 编辑框2
  QLineEdit* start = nullptr;         // 编辑框1
  QTabWidget* tabs = nullptr;         // 选择夹1
};

// Makes window the main window of the form (caption, flags, background) and creates the
// fifteen controls inside it: placed, stacked in descriptor order (the first on top), with
// their texts, fonts, colours and settings, and chained in the form's Tab order. Throws
// std::runtime_error when the form lacks a control the handlers need.
FormControls BuildForm(QWidget& window);

// The colour a text is drawn in: colour is 0x00BBGGRR, and kDefaultColour draws black.
QColor TextColour(std::uint32_t colour);
// The colour a background is filled with: kDefaultColour is the dialog (button-face) colour.
QColor BackgroundColour(std::uint32_t colour);

}  // namespace tavrilo::ui
