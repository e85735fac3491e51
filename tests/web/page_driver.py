"""One way to drive the page in either browser, so that a test body runs
unchanged in both: headless Chromium through Selenium, headless Firefox ESR
through its own remote protocol. IPPATSUMARU_BROWSER chooses."""
import base64
import os
import time

PAGE = "file://" + os.path.abspath(os.environ.get("IPPATSUMARU_PAGE", "build/web/ippatsumaru.html"))

# WebDriver's codes for the keys the tests press.
TAB = "\ue004"
ENTER = "\ue007"
ESCAPE = "\ue00c"
SHIFT = "\ue008"
ARROW_UP = "\ue013"
ARROW_DOWN = "\ue015"


class Page:
    """What a test does with the page, whichever browser shows it."""

    def open(self):
        self.get(PAGE)
        deadline = time.time() + 30
        while not self.js("return document.body.dataset.ready === 'true'"):
            if time.time() > deadline:
                raise AssertionError("the page did not get ready")
            time.sleep(0.05)

    def wait(self, condition, timeout=60, message="waited in vain"):
        deadline = time.time() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError(message() if callable(message) else message)
            time.sleep(0.05)

    def focused(self):
        return self.js("const a = document.activeElement; const c = a.closest('.ctl'); return c ? c.id : a.id;")

    def pick(self, name, index):
        self.click("#" + name)
        self.click("#%s-option-%d" % (name, index))

    def clipboard(self):
        """The clipboard's text, read as the page would read it."""
        return self.js_async("const done = arguments[arguments.length - 1];"
                             "navigator.clipboard.readText().then(done, (e) => done('refused: ' + e));")


class ChromiumPage(Page):
    name = "chromium"

    def __init__(self):
        from browser import chromium
        self.driver = chromium(log_network=False)
        # A clerk's browser lets a page write the clipboard on a click; the
        # tests read it back too.
        self.driver.execute_cdp_cmd("Browser.grantPermissions",
                                    {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def pid(self):
        return self.driver.service.process.pid

    def get(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def element(self, css):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def click(self, css):
        self.element(css).click()

    def send_keys(self, css, text):
        self.element(css).send_keys(text)

    def press(self, *keys, shift=False):
        from selenium.webdriver.common.action_chains import ActionChains
        chain = ActionChains(self.driver)
        if shift:
            chain.key_down(SHIFT)
        for key in keys:
            chain.send_keys(key)
        if shift:
            chain.key_up(SHIFT)
        chain.perform()

    def alert_text(self):
        from selenium.common.exceptions import NoAlertPresentException
        try:
            return self.driver.switch_to.alert.text
        except NoAlertPresentException:
            return None

    def answer_alert(self, accept):
        alert = self.driver.switch_to.alert
        alert.accept() if accept else alert.dismiss()

    def set_window_size(self, width, height):
        self.driver.set_window_size(width, height)

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def print_pdf(self):
        return base64.b64decode(self.driver.execute_cdp_cmd("Page.printToPDF", {})["data"])

    def quit(self):
        self.driver.quit()


class FirefoxPage(Page):
    name = "firefox"

    def __init__(self):
        from firefox import Firefox
        self.browser = Firefox(900, 900)

    def pid(self):
        return self.browser.process.pid

    def get(self, url):
        self.browser.get(url)

    def js(self, script, *args):
        return self.browser.execute(script, *args)

    def js_async(self, script, *args):
        return self.browser.execute_async(script, *args)

    def click(self, css):
        self.browser.click(css)

    def send_keys(self, css, text):
        self.browser.send_keys(css, text)

    def press(self, *keys, shift=False):
        self.browser.press(*keys, shift=shift)

    def alert_text(self):
        try:
            return self.browser.command("WebDriver:GetAlertText")
        except RuntimeError:
            return None

    def answer_alert(self, accept):
        self.browser.command("WebDriver:AcceptAlert" if accept else "WebDriver:DismissAlert")

    def set_window_size(self, width, height):
        self.browser.set_window_size(width, height)

    def screenshot(self, path):
        self.browser.screenshot(path)

    def print_pdf(self):
        return self.browser.print_pdf()

    def clipboard(self):
        """The system clipboard's text, read from the browser's own side:
        a page's readText may wait on a paste prompt that no one answers
        (Firefox 140 shows one where 153 does not)."""
        self.browser.command("Marionette:SetContext", {"value": "chrome"})
        try:
            return self.browser.execute(
                "const trans = Cc['@mozilla.org/widget/transferable;1'].createInstance(Ci.nsITransferable);"
                "trans.init(null);"
                "trans.addDataFlavor('text/plain');"
                "Services.clipboard.getData(trans, Ci.nsIClipboard.kGlobalClipboard);"
                "const data = {};"
                "try { trans.getTransferData('text/plain', data); } catch (e) { return ''; }"
                "return data.value.QueryInterface(Ci.nsISupportsString).data;")
        finally:
            self.browser.command("Marionette:SetContext", {"value": "content"})

    def quit(self):
        self.browser.quit()


def open_browser():
    return {"chromium": ChromiumPage, "firefox": FirefoxPage}[os.environ.get("IPPATSUMARU_BROWSER", "chromium")]()


def cpu_seconds(pid):
    """CPU time used so far by a process and everything it started."""
    total = 0.0
    ticks = os.sysconf("SC_CLK_TCK")
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append((int(entry), fields))
            except OSError:
                pass
    stack = [pid]
    while stack:
        parent = stack.pop()
        for child, fields in children.get(parent, []):
            total += (int(fields[11]) + int(fields[12])) / ticks
            stack.append(child)
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        total += (int(fields[11]) + int(fields[12])) / ticks
    except OSError:
        pass
    return total
