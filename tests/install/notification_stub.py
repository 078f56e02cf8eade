#!/usr/bin/python3
# The desktop's notification service, for the tests: notes every notification shown, one line
# each ("TITLE | BODY"), in LOG, and makes READY once it owns the service's name.
#   notification_stub.py LOG READY   (on the bus DBUS_SESSION_BUS_ADDRESS names)
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.shown = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, title, body, actions, hints, timeout):
        self.shown += 1
        with open(self.log, "a") as f:
            f.write(f"{title} | {body}".replace("\n", " ") + "\n")
        return self.shown

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("notification stub", "tests", "1", "1.2")

    @dbus.service.method(INTERFACE, in_signature="u")
    def CloseNotification(self, id):
        pass


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)
service = Notifications(bus, sys.argv[1])
open(sys.argv[2], "w").close()
GLib.MainLoop().run()
