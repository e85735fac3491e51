"""Headless Chromium driven through Selenium, for the page's tests."""
import json
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait


def chromium(log_network=True):
    profile = tempfile.mkdtemp(prefix="ippatsumaru-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    # As root Chromium needs --no-sandbox; background networking off, so the
    # network log holds only the page's own traffic.
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-default-apps", "--disable-extensions", "--window-size=900,900",
                 "--lang=ja-JP", "--user-data-dir=" + profile):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL" if log_network else "OFF"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # The profile goes with the browser: a test run leaves nothing behind.
    quit_browser = driver.quit

    def quit_and_clean():
        try:
            quit_browser()
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    driver.quit = quit_and_clean
    return driver


def page_url():
    return "file://" + os.path.abspath(os.environ.get("IPPATSUMARU_PAGE", "build/web/ippatsumaru.html"))


def open_page(driver):
    driver.get(page_url())
    WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))


def requested_urls(driver):
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls
