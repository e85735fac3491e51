"""The page's batch against the native command line on the same file: records
per second for typical visits in Chromium and in Firefox, and the browser's
peak memory (the summed resident memory of Chromium's processes) on a file of
about 100 MB."""
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import chromium, open_page, page_url  # noqa: E402
from firefox import Firefox  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

cli = os.environ.get("IPPATSUMARU_CLI", "build/bench/src/ippatsumaru-cli")
records = int(os.environ.get("RECORDS", "1000000"))
folder = tempfile.mkdtemp(prefix="ippatsumaru-bench-")


def visits(n):
    path = os.path.join(folder, "visits-%d.csv" % n)
    with open(path, "wb") as f:
        subprocess.run(["bench/make-visits.sh", str(n)], stdout=f, check=True)
    return path


def chromium_rss_kib():
    total = 0
    for pid in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if b"chromium" not in f.read().split(b"\0")[0]:
                    continue
            with open("/proc/%s/status" % pid) as f:
                total += next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            pass
    return total


def page_run(driver, path, watch_memory=False):
    open_page(driver)
    driver.find_element(By.CSS_SELECTOR, "#batch-encoding option[value='utf-8']").click()
    peak = [0]
    stop = threading.Event()

    def watch():
        while not stop.is_set():
            peak[0] = max(peak[0], chromium_rss_kib())
            time.sleep(0.2)
    watcher = threading.Thread(target=watch)
    if watch_memory:
        watcher.start()
    start = time.monotonic()
    driver.find_element(By.ID, "batch-file").send_keys(path)
    WebDriverWait(driver, 3600, poll_frequency=0.1).until(
        lambda d: d.find_elements(By.ID, "batch-download") or "エラー" in d.find_element(By.ID, "batch-result").text)
    elapsed = time.monotonic() - start
    stop.set()
    if watch_memory:
        watcher.join()
    return elapsed, peak[0]


path = visits(records)
start = time.monotonic()
subprocess.run([cli, "batch"], stdin=open(path, "rb"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
native = time.monotonic() - start
driver = chromium(log_network=False)
page, _ = page_run(driver, path)
print("%d records: native %.2f s (%.0f records/s), page %.2f s (%.0f records/s), page/native rate %.2f"
      % (records, native, records / native, page, records / page, native / page))
firefox = Firefox()
try:
    firefox.get(page_url())
    while not firefox.execute("return document.body.dataset.ready === 'true'"):
        time.sleep(0.05)
    firefox.click("#batch-encoding option[value='utf-8']")
    start = time.monotonic()
    firefox.send_keys("#batch-file", path)
    while not firefox.execute("return !!document.getElementById('batch-download')"):
        time.sleep(0.05)
    in_firefox = time.monotonic() - start
finally:
    firefox.quit()
print("%d records: Firefox %.2f s (%.0f records/s), page/native rate %.2f"
      % (records, in_firefox, records / in_firefox, native / in_firefox))
big = visits(int(os.environ.get("BIG_RECORDS", "7000000")))
idle = chromium_rss_kib()
seconds, peak = page_run(driver, big, watch_memory=True)
# The result stays in the browser for the download: memory is read against it.
result = driver.execute_script("return document.getElementById('batch-download').ippatsumaruOutput.size")
print("%.0f MB file: %.1f s in the page, Chromium's processes %.0f MiB before, peak %.0f MiB; "
      "the result held for the download is %.0f MiB"
      % (os.path.getsize(big) / 1e6, seconds, idle / 1024, peak / 1024, result / 1048576))
driver.quit()
# The visits files go with the run.
subprocess.run(["rm", "-rf", folder])
