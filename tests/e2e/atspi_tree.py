"""Prints, as JSON, the accessible tree (roles, names, states, texts) that a screen reader sees of the application with the
given process id: atspi_tree.py PID. Run it on the desktop's display and D-Bus session."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def node(accessible, depth=0):
    states = accessible.get_state_set().get_states()
    children = [] if depth > 12 else [accessible.get_child_at_index(i)
                                      for i in range(accessible.get_child_count())]
    text = accessible.get_text_iface()
    return {
        "text": text.get_text(0, text.get_character_count()) if text is not None else None,
        "caret": text.get_caret_offset() if text is not None else None,
        "role": accessible.get_role_name(),
        "name": accessible.get_name() or "",
        "states": sorted(Atspi.StateType(s).value_nick for s in states),
        "children": [node(c, depth + 1) for c in children if c is not None],
    }


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            json.dump(node(app), sys.stdout, ensure_ascii=False)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
