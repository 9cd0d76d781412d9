// Enter in the query box or 查询 looks up, as in the windows; typing alone
// does not. The lookup is the C++ core as WebAssembly or, where the browser
// has none or refuses it, the same core compiled to JavaScript. A lookup
// asked for while it loads says so, and runs once it is there; when its files
// cannot be fetched, the page says so and offers to try again.
// It follows the lookup's script in one file, so its strictness is its own.
// The page holds it in its head, so that the lookup loads while the
// rest of the page is read: what it does to the page waits for the page, and
// the form's events are heard on the document, which is there from the start.
(function quillmarPage() {
  "use strict";

  // Told first, so that the served page's rescue leaves a page whose script ran alone.
  window.quillmarPageRan = true;

  const byId = (id) => document.getElementById(id);

  function whenParsed(then) {
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", then);
    else then();
  }

  (function lookupPage() {
    // The fallback's file by name and, in the served page, the WebAssembly's;
    // the saved page holds them itself.
    const files = document.currentScript.dataset;
    let lookup = null;
    let asked = null;
    let failed = false;
    // Each try after the first asks anew: WebKit answers a file it failed to
    // fetch from its memory with the same failure.
    let tries = 0;
    const address = (file) => (tries > 1 ? `${file}?try=${tries}` : file);

    class NotFetched extends Error {}

    function run(file) {
      const held = [...document.querySelectorAll("script[data-file]")].find((s) => s.dataset.file === file);
      const script = document.createElement("script");
      return new Promise((resolve, reject) => {
        if (held) {
          script.text = held.text;
        } else {
          script.src = address(file);
          script.onload = resolve;
          script.onerror = () => reject(new NotFetched(file));
        }
        document.head.append(script);
        if (held) resolve();
      });
    }

    // By XMLHttpRequest, whose answer reaches the page while it is still being
    // read, where fetch()'s waits until the page is read and first drawn.
    function fetched(file) {
      return new Promise((resolve, reject) => {
        const request = new XMLHttpRequest();
        request.open("GET", address(file));
        request.responseType = "arraybuffer";
        request.onload = () => (request.status >= 200 && request.status < 300 ? resolve(request.response)
          : reject(new NotFetched(file)));
        // A connection that failed or broke off on the way: the same as a missing file.
        request.onerror = () => reject(new NotFetched(file));
        request.send();
      });
    }

    async function load() {
      if (typeof WebAssembly === "object") {
        try {
          const wasmBinary = files.wasm && await fetched(files.wasm);
          // Compiled at once, not in a later task, so that the saved page answers as soon as it is there.
          return createLookup(wasmBinary ? { wasmBinary } : {});
        } catch (error) {
          if (error instanceof NotFetched) throw error;
        }
      }
      await run(files.fallback);
      return createLookup({});
    }

    function show(what) {
      const state = byId("state");
      state.hidden = what === null;
      if (what !== null) byId("state-text").textContent = state.dataset[what];
      byId("retry").hidden = what !== "failed";
    }

    function start() {
      ++tries;
      failed = false;
      whenParsed(() => {
        byId("Memo_show").setAttribute("aria-busy", "true");
        show(asked === null ? null : "loading");
      });
      // Ready as soon as it is, for a query asked for as soon as the form is there.
      load().then((module) => {
        lookup = module;
        whenParsed(() => settle(null));
      }, () => whenParsed(() => settle("failed")));
    }

    function settle(what) {
      failed = what === "failed";
      show(what);
      if (lookup && asked !== null) showLookup(asked);
      byId("Memo_show").removeAttribute("aria-busy");
    }

    function lookedUp(text) {
      const bytes = (text.length + 1) * 2;
      const at = lookup._malloc(bytes);
      lookup.stringToUTF16(text, at, bytes);
      const lines = lookup._lookedUp(at, text.length);
      lookup._free(at);
      const result = lookup.UTF8ToString(lines);
      lookup._free(lines);
      return result.split("\n");
    }

    function showLookup(text) {
      asked = null;
      byId("Memo_show").replaceChildren(...lookedUp(text).map((line) => {
        const entry = document.createElement("div");
        entry.textContent = line;
        return entry;
      }));
    }

    document.addEventListener("submit", (event) => {
      if (event.target.id !== "query") return;
      event.preventDefault();
      // A script may set more than the box takes; the lookup gets what the box could hold.
      const query = byId("Edit1");
      const text = query.value.slice(0, query.maxLength);
      if (lookup) return showLookup(text);
      asked = text;
      if (!failed) show("loading");
    });
    whenParsed(() => byId("retry").addEventListener("click", start));
    start();
  })();

  // Of text pasted with line breaks only the first line goes in, as a
  // single-line box on Windows takes it; the box's limit still holds.
  document.addEventListener("paste", (event) => {
    if (event.target.id !== "Edit1") return;
    const text = event.clipboardData.getData("text/plain");
    const firstLine = text.split(/[\r\n\u2028\u2029]/, 1)[0];
    if (firstLine === text) return;
    event.preventDefault();
    document.execCommand("insertText", false, firstLine);
  });

  // The update button opens this page with ?qq= and the program's identifier
  // and version: it says whether that is the newest, or, for a newer one, which
  // version this page offers. Anything else in qq gets the page without an answer.
  function versionOrder(a, b) {
    const fields = (v) => v.split(".").map((f) => f.replace(/^0+(?=.)/, ""));
    const x = fields(a), y = fields(b);
    for (let i = 0; i < Math.max(x.length, y.length); ++i) {
      const p = x[i] || "0", q = y[i] || "0";
      if (p.length !== q.length) return p.length - q.length;
      if (p !== q) return p < q ? -1 : 1;
    }
    return 0;
  }

  whenParsed(function answerUpdate() {
    const update = byId("update");
    const qq = new URLSearchParams(location.search).get("qq") || "";
    const running = qq.slice(update.dataset.program.length);
    if (!qq.startsWith(update.dataset.program) || !/^\d+(\.\d+)*$/.test(running)) return;
    const order = Math.sign(versionOrder(running, update.dataset.version));
    const answer = byId("answer");
    answer.textContent = answer.dataset[["older", "newest", "newer"][order + 1]].replace("{0}", running);
    answer.hidden = false;
  });
})();
