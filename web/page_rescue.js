// Where the site's own policy refuses the page's script written into the page
// (a header of script-src 'self' alone), the same script runs from its file
// beside the page, which that policy lets run; otherwise this does nothing.
(function rescuePage() {
  "use strict";

  if (window.quillmarPageRan) return;
  const rescue = document.currentScript;
  const script = document.createElement("script");
  Object.assign(script.dataset, rescue.dataset);
  script.src = rescue.dataset.page;
  document.body.append(script);
})();
