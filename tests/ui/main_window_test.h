/*
 * Declares the main-window test suite as private slots, which QtTest finds through moc and runs in
 * declaration order. initTestCase runs once before the first test, and init runs before each test,
 * so state set up in init is fresh for every slot. Each slot ending in _data fills a table of rows
 * for the slot of the same name without that suffix, and that test then runs once per row.
 */
#pragma once

#include <QObject>

// Behaviour of the live main window on a real Qt event loop. The test bodies live in the
// .cpp file, where moc need not read them.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();

  // QtTest pairs a data slot with its test by name alone, so renaming either one makes QFETCH in
  // the test fail to find its columns.
  void ControlsMatchForm_data();
  void ControlsMatchForm();
  void WindowShowsWhatTheUserSees_data();
  void WindowShowsWhatTheUserSees();
  void WindowShowsCentredAtFormOuterSize();
  void WindowCreatedSeedsAndHidesLabelOverTabs();
  void TabOrderFollowsFormAndWraps();
  void FocusReturnsAfterReactivation();
  void KeysTriggerNoWindowAction_data();
  void KeysTriggerNoWindowAction();

  void DrawWithoutEffectFillsRecordAndCaption();
  void RestartClearsRecordAndCaptionOnly();
  void UndoingRestartBringsBackCaptionWithRecord_data();
  void UndoingRestartBringsBackCaptionWithRecord();
  void DrawKeepsForeignCharactersAndCaret();
  void DrawWithEffectRollsShowsRedResultAndHides();
  void CloseDuringEffectEndsBatchQuietly();

  void ClickHandlesNoEventsAndEffectRunsOnTimer_data();
  void ClickHandlesNoEventsAndEffectRunsOnTimer();
  void QuitDuringEffectReachesMainLoop();
  void LabelPlacementIsClamped_data();
  void LabelPlacementIsClamped();

  void ResultsBoxWriteKeepsCaret_data();
  void ResultsBoxWriteKeepsCaret();
  void ResultsBoxWriteKeepsScroll_data();
  void ResultsBoxWriteKeepsScroll();
  void ResultsBoxWriteAtHalfCharacters_data();
  void ResultsBoxWriteAtHalfCharacters();
  void ResultsBoxInputStaysWithinLimit_data();
  void ResultsBoxInputStaysWithinLimit();
};
