"""What the two screen-reader checks share: the tally of their checks and the
program found on the accessibility bus."""
import time

import pyatspi

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def find_app():
    """The program on the accessibility bus, waited for up to 20 seconds;
    None when it does not come."""
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and "tallimo" in (app.name or "").lower():
                return app
        time.sleep(0.2)
    return None
