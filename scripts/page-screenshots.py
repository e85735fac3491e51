"""Run as `/usr/bin/python3 scripts/page-screenshots.py` after scripts/web.sh. Saves the page's client area in the states of docs/screenshots/ and puts
each beside the window's picture of the same state (compare-STATE.png)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import chromium, open_page  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "docs/screenshots"
driver = chromium(log_network=False)


def pick(name, index):
    driver.find_element(By.ID, name).click()
    driver.find_element(By.ID, "%s-option-%d" % (name, index)).click()


def minutes(text):
    driver.find_element(By.ID, "Edit1").click()
    driver.find_element(By.ID, "Edit1").send_keys(text)


states = {
    "start": [],
    "search": [lambda: pick("cmbService", 0), lambda: pick("cmbShintai", 2),
               lambda: driver.find_element(By.ID, "chk2ninn-box").click(), lambda: pick("cmbTimeKasan", 1),
               lambda: driver.find_element(By.ID, "btnSerch").click()],
    "band8-continuation": [lambda: pick("cmbService", 0), lambda: pick("cmbShintai", 8), lambda: minutes("300"),
                           lambda: driver.find_element(By.ID, "chkSeikatu-box").click(),
                           lambda: pick("cmbServiceTime", 0)],
    "hospital-ride": [lambda: pick("cmbService", 2)],
    "life-support": [lambda: pick("cmbService", 1), lambda: pick("cmbSeikatu", 1)],
}
for state, actions in states.items():
    open_page(driver)
    for action in actions:
        action()
    driver.execute_script("document.activeElement.blur()")
    page = os.path.join(out, "page-%s.png" % state)
    driver.find_element(By.ID, "Form1").screenshot(page)
    window = os.path.join(out, "%s.png" % state)
    if os.path.exists(window):
        # The window on the left, the page on the right, tops aligned.
        subprocess.run(["convert", "-background", "white", "-gravity", "north", window, page, "-bordercolor", "white",
                        "-border", "8", "+append", os.path.join(out, "compare-%s.png" % state)], check=True)
    print("saved", page)

# The code lookup's box over the page, a code typed.
open_page(driver)
driver.find_element(By.ID, "find-code").click()
driver.find_element(By.ID, "finder-code").send_keys("111322")
page = os.path.join(out, "page-code-finder.png")
driver.find_element(By.ID, "finder").screenshot(page)
print("saved", page)

# The time box over the page, for body care, both times typed.
open_page(driver)
pick("cmbService", 0)
driver.find_element(By.ID, "enter-times").click()
driver.find_element(By.ID, "times-start").send_keys("18:30")
driver.find_element(By.ID, "times-end").send_keys("19:40")
page = os.path.join(out, "page-time-entry.png")
driver.find_element(By.ID, "times").screenshot(page)
print("saved", page)
driver.quit()
