"""The served page as a poor connection serves it: a file can be missing
(404), cut off (the connection closed with no answer) or held until let go,
and every address asked for is kept. Nothing is cached, and each fresh()
folder is the site again under an address no browser has seen, which even a
browser that keeps scripts in memory regardless must fetch anew."""
import functools
import socket
import threading
import urllib.parse

from local_site import LocalSite


class TroubledSite(LocalSite):
    """`trouble` maps a file's name to "missing", "cut off" or a threading.Event
    that holds its answer until set; `headers` are added to every answer;
    `requested` lists the paths asked for, queries and all."""

    def __init__(self, directory):
        super().__init__(directory)
        self.trouble, self.headers, self.requested = {}, {}, []
        self.folders = 0
        served = self.httpd.RequestHandlerClass
        site = self

        class Handler(served.func):
            def do_GET(self):
                site.requested.append(self.path)
                if self.path.startswith("/fresh/"):
                    self.path = "/" + self.path.split("/", 3)[3]
                name = urllib.parse.urlsplit(self.path).path.lstrip("/")
                trouble = site.trouble.get(name)
                if trouble == "missing":
                    self.send_error(404)
                elif trouble == "cut off":
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                else:
                    if isinstance(trouble, threading.Event):
                        trouble.wait(60)
                    super().do_GET()

            def end_headers(self):
                for header in {"Cache-Control": "no-store", **site.headers}.items():
                    self.send_header(*header)
                super().end_headers()

        self.httpd.RequestHandlerClass = functools.partial(Handler, **served.keywords)

    def fresh(self):
        """The site's address under a folder of its own."""
        self.folders += 1
        return f"{self.url}fresh/{self.folders}/"

    def mend(self):
        """Every file served again as it is, held ones let go, and no added header."""
        for trouble in self.trouble.values():
            if isinstance(trouble, threading.Event):
                trouble.set()
        self.trouble.clear()
        self.headers.clear()
