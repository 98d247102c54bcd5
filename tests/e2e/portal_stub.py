"""A stand-in for the desktop's settings portal on the test's session bus.

    portal_stub.py dark|light

Answers org.freedesktop.portal.Settings.Read for the appearance namespace
("color-scheme": 1 dark, 2 light) and runs until it is stopped. Started by
corvalinth_e2e.Program(appearance=...).

A line "KEY VALUE" on standard input ("color-scheme 0") changes a value and
announces it with SettingChanged, as the desktop does when the user picks
another style; "changed" is printed once the signal is sent.
"""

import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""

scheme = 1 if sys.argv[1:] == ["dark"] else 2
values = {"color-scheme": scheme, "contrast": 0, "reduced-motion": 0}


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "Read":
        namespace, key = parameters.unpack()
        if namespace == "org.freedesktop.appearance" and key in values:
            inner = GLib.Variant("v", GLib.Variant("u", values[key]))
            invocation.return_value(GLib.Variant("(v)", (inner,)))
            return
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")
    elif method == "ReadAll":
        everything = {"org.freedesktop.appearance": {k: GLib.Variant("u", v) for k, v in values.items()}}
        invocation.return_value(GLib.Variant("(a{sa{sv}})", (everything,)))


def on_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 1)


bus = None


def on_bus(connection, name):
    global bus
    bus = connection
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object("/org/freedesktop/portal/desktop", info, on_call, on_property, None)


def on_input(stream, condition):
    line = stream.readline()
    if not line:
        return False  # the test closed its end: keep answering reads
    key, value = line.split()
    values[key] = int(value)
    bus.emit_signal(None, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged",
                    GLib.Variant("(ssv)", ("org.freedesktop.appearance", key, GLib.Variant("u", int(value)))))
    bus.flush_sync(None)
    print("changed", flush=True)
    return True


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                 on_bus, lambda *a: print("ready", flush=True), lambda *a: sys.exit(1))
GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_input)
GLib.MainLoop().run()
