"""The page's size and the time from navigation until the form is drawn and
its kind list takes a click, in headless Chromium, over several loads."""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import chromium, open_page, page_url  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

path = os.environ.get("IPPATSUMARU_PAGE", "build/web/ippatsumaru.html")
print("page size: %d bytes (%.0f KB)" % (os.path.getsize(path), os.path.getsize(path) / 1024))
driver = chromium(log_network=False)
times = []
for _ in range(int(os.environ.get("LOADS", "20"))):
    open_page(driver)
    driver.find_element(By.ID, "cmbService").click()  # it takes a click
    times.append(driver.execute_script("return window.ippatsumaruReadyMs"))
    driver.get("about:blank")
driver.quit()
times.sort()
print("ready after navigation: median %.0f ms, min %.0f ms, max %.0f ms over %d loads"
      % (statistics.median(times), times[0], times[-1], len(times)))
