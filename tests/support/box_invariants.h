#pragma once

// Fails the running Qt test, naming the invariant, where the results box breaks one of those
// its header states (ResultsBox::CheckInvariants).
#define QVERIFY_BOX_INVARIANTS(box)                                \
  do {                                                             \
    const QString boxBroken = (box).CheckInvariants();             \
    QVERIFY2(boxBroken.isEmpty(), qPrintable(boxBroken));          \
  } while (false)
