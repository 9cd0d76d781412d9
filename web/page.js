"use strict";
// Enter in the query box or 查询 looks up, as in the windows; typing alone
// does not. A lookup asked for before the WebAssembly is ready runs when it is.
var Module = {
  onRuntimeInitialized() {
    if (lookupAsked) showLookup();
  },
};
let lookupAsked = false;

function lookedUp(query) {
  const bytes = (query.length + 1) * 2;
  const at = Module._malloc(bytes);
  Module.stringToUTF16(query, at, bytes);
  const lines = Module._lookedUp(at, query.length);
  Module._free(at);
  const text = Module.UTF8ToString(lines);
  Module._free(lines);
  return text.split("\n");
}

function showLookup() {
  lookupAsked = !Module.calledRun;
  if (lookupAsked) return;
  const box = document.getElementById("Memo_show");
  box.replaceChildren(...lookedUp(document.getElementById("Edit1").value).map((line) => {
    const entry = document.createElement("div");
    entry.textContent = line;
    return entry;
  }));
}

document.getElementById("query").addEventListener("submit", (event) => {
  event.preventDefault();
  showLookup();
});

// Of text pasted with line breaks only the first line goes in, as a
// single-line box on Windows takes it; the box's limit still holds.
document.getElementById("Edit1").addEventListener("paste", (event) => {
  const text = event.clipboardData.getData("text/plain");
  const firstLine = text.split(/[\r\n\u2028\u2029]/, 1)[0];
  if (firstLine === text) return;
  event.preventDefault();
  document.execCommand("insertText", false, firstLine);
});

// The update button opens this page with ?qq= and the program's identifier
// and version: it says whether that is the newest. Anything else in qq gets
// the page without an answer.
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

(function answerUpdate() {
  const update = document.getElementById("update");
  const qq = new URLSearchParams(location.search).get("qq") || "";
  const running = qq.slice(update.dataset.program.length);
  if (!qq.startsWith(update.dataset.program) || !/^\d+(\.\d+)*$/.test(running)) return;
  const order = versionOrder(running, update.dataset.version);
  if (order > 0) return;
  const answer = document.getElementById("answer");
  answer.textContent = answer.dataset[order === 0 ? "newest" : "older"].replace("{0}", running);
  answer.hidden = false;
})();
