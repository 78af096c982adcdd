"""End-to-end tests of what a screen-reader user meets: the accessible tree that AT-SPI
gives assistive technologies, and what Debian's screen reader Orca says while the program
is used from the keyboard. Each test runs in a PID namespace of its own (see
CMakeLists.txt), so that its Orca neither meets nor replaces another."""

import re
import time
import unittest

from accessibility import ScreenReader, accessible_tree, start_accessibility_bus, walk
from desktop import wait_until
import test_tavrilo as base
from test_tavrilo import (COUNT_FIELD, DRAW_BUTTON, EFFECT_BOX, END_FIELD, RESULTS_BOX,
                          RESULT_SECONDS, ROLLING_SECONDS, START_FIELD)

ANNOUNCEMENT = re.compile(r"抽中 (?:(\d+) 个：([-\d、]+)|(-?\d+))")


class AccessibilityTest(base.DesktopTestCase):
    def setUp(self):
        super().setUp()
        start_accessibility_bus(self.desktop)

    def tree(self, app):
        return wait_until(lambda: accessible_tree(self.desktop, app.pid), 30, interval=0.2,
                          what="the program on the accessibility bus")

    def control(self, app, role, name):
        nodes = [n for n in walk(self.tree(app)) if n["role"] == role and n["name"] == name]
        self.assertEqual(len(nodes), 1, (role, name))
        return nodes[0]

    def test_screen_reader_sees_a_frame_with_named_controls_and_no_stray_buttons(self):
        app, _ = self.start()
        tree = self.tree(app)
        self.assertEqual([(c["role"], c["name"]) for c in tree["children"]], [("frame", "Tavrilo")])
        nodes = list(walk(tree))
        tab_lists = [n for n in nodes if n["role"] == "page tab list"]
        self.assertEqual(len(tab_lists), 1)
        self.assertEqual([(c["role"], c["name"]) for c in tab_lists[0]["children"]],
                         [("page tab", "自定义随机抽号")])
        buttons = sorted(n["name"] for n in nodes if n["role"] == "push button")
        self.assertEqual(buttons, ["重新开始", "随机抽号"])
        # Nothing a screen reader could land on lacks a name.
        for node in nodes:
            if "focusable" in node["states"]:
                self.assertTrue(node["name"], node)

    def test_screen_reader_reads_a_long_record_exactly(self):
        """A record of many lines reads back, caret included, as the characters it holds."""
        app, window = self.start()
        d = self.desktop
        d.click(window, *EFFECT_BOX)
        self.set_field(window, END_FIELD, "100000")  # room for 700 numbers without repeats
        self.set_field(window, COUNT_FIELD, "700")
        # Keys reach the program through the accessibility bus, and may land after a click.
        for field, text in (("结束:", "100000"), ("每次抽取:", "700")):
            wait_until(lambda: self.control(app, "text", field)["text"] == text, 10,
                       interval=0.2, what=f"{field} to read {text}")
        wait_until(lambda: "checked" not in self.control(app, "check box", "摇号特效")["states"], 10,
                   interval=0.2, what="the effect box to clear")
        d.click(window, *DRAW_BUTTON)
        record = wait_until(lambda: (lambda r: r if r.count("/") == 700 else None)(self.record(window)),
                            10, interval=0.2, what="700 numbers in the box")
        box = wait_until(lambda: (lambda n: n if n["text"] == record else None)(
            self.control(app, "text", "结果")), 10, interval=0.2, what="the box's text on the bus")
        self.assertNotIn("\n", box["text"])
        d.click(window, *RESULTS_BOX)
        d.key("ctrl+End")
        wait_until(lambda: self.control(app, "text", "结果")["caret"] == len(record), 20,
                   interval=0.2, what="the caret at the end of the record")
        d.key("ctrl+Home")
        for _ in range(12):
            d.key("Right")
        wait_until(lambda: self.control(app, "text", "结果")["caret"] == 12, 20, interval=0.2,
                   what="the caret 12 characters in, one a key")

    def test_orca_speaks_the_numbers_a_keyboard_draw_appended(self):
        reader = ScreenReader(self.desktop).start()
        app, window = self.start()
        d = self.desktop
        cases = (
            # name, count, effect on, seconds the draw takes at most
            ("one number, after the rolling effect", "1", True, ROLLING_SECONDS + RESULT_SECONDS),
            ("five numbers, without the effect", "5", False, 0),
        )
        drawn_before = ""
        effect_on = True
        for name, count, effect, seconds in cases:
            with self.subTest(case=name):
                # While a screen reader listens, Qt hands it each key before handling it,
                # so keys may land after later clicks: each step waits for its result.
                self.set_field(window, COUNT_FIELD, count)
                wait_until(lambda: self.control(app, "text", "每次抽取:")["text"] == count, 10,
                           interval=0.2, what="the count field to change")
                if effect != effect_on:
                    d.click(window, *EFFECT_BOX)
                    effect_on = effect
                checked = lambda: "checked" in self.control(app, "check box", "摇号特效")["states"]
                wait_until(lambda: checked() == effect, 10, interval=0.2, what="the effect box")
                # From the start field the draw button is two Tabs away.
                d.click(window, *START_FIELD)
                heard = len(reader.spoken())
                d.key("Tab")
                d.key("Tab")
                reader.wait_spoken(lambda line: "随机抽号" in line and "button" in line, 10,
                                   "the draw button to be spoken", since=heard)
                pressed = len(reader.spoken())
                d.key("space")
                said = reader.wait_spoken(ANNOUNCEMENT.search, seconds + 10, "the drawn numbers",
                                          since=pressed)
                time.sleep(0.5)  # anything said right after the result
                after_press = reader.spoken()[pressed:]

                # Read off the accessibility bus: selecting and copying the box's text would give
                # Orca words of its own to say, late on a loaded machine.
                items = drawn_before.count("/") + int(count)
                record = wait_until(lambda: (lambda text: text if text.count("/") == items else None)(
                    self.control(app, "text", "结果")["text"]), 10, interval=0.2,
                    what=f"{items} numbers in the box")
                self.assertTrue(record.startswith(drawn_before), (record, drawn_before))
                appended = record[len(drawn_before):].rstrip("/").split("/")
                drawn_before = record
                self.assertEqual(len(appended), int(count), record)
                found = ANNOUNCEMENT.search(said)
                if count == "1":
                    self.assertEqual(found.group(3), appended[0], said)
                else:
                    self.assertEqual(found.group(1), count, said)
                    self.assertEqual(found.group(2).split("、"), appended, said)
                # The rolling numbers are not spoken, and the result is spoken once.
                with_digits = [line for line in after_press if re.search(r"\d", line)]
                self.assertEqual(with_digits, [said], reader.spoken()[heard:])


if __name__ == "__main__":
    unittest.main()
