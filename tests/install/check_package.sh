#!/usr/bin/env bash
# The installation: `cmake --install` puts the editor, zk7, the plug-in bundles,
# the menu entry, the icons, the manual pages and the copyright where a desktop
# and the hosts find them; the
# menu entry passes desktop-file-validate; cpack builds a Debian package that
# lintian accepts; installed (when run as root) it works and is removed again.
# Usage: check_package.sh <build folder>
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d /tmp/zk7-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/stage" > /dev/null
for f in bin/VelmoranZK7 bin/zk7 share/applications/velmoran-zk7.desktop share/man/man1/zk7.1.gz share/man/man1/VelmoranZK7.1.gz \
         share/doc/velmoran-zk7/copyright share/doc/velmoran-zk7/changelog.gz \
         lib/lv2/VelmoranZK7.lv2/manifest.ttl lib/lv2/VelmoranZK7.lv2/libVelmoranZK7.so \
         lib/vst3/VelmoranZK7.vst3/Contents/x86_64-linux/VelmoranZK7.so; do
    [ -f "$work/stage/$f" ] || fail "cmake --install did not put $f"
done
for size in 16 22 24 32 48 64 128 256; do
    icon="$work/stage/share/icons/hicolor/${size}x${size}/apps/velmoran-zk7.png"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size} pixel icon is not ${size} x ${size}"
done
desktop-file-validate "$work/stage/share/applications/velmoran-zk7.desktop" || fail "the menu entry is not valid"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/deb" > /dev/null 2>&1) || fail "cpack failed"
deb=$(ls "$work"/deb/velmoran-zk7_*_amd64.deb)
# Whole outputs in variables: a reader that stops early would end the writer, and pipefail would see that.
info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
grep -q "^ Depends: .*libasound2.*" <<< "$info" || fail "the package does not declare its libraries"
grep -q "libx11-6" <<< "$info" || fail "the package does not declare the X11 libraries JUCE loads"
grep -q "./usr/share/applications/velmoran-zk7.desktop$" <<< "$contents" || fail "the package has no menu entry"
grep -q "./usr/bin/VelmoranZK7$" <<< "$contents" || fail "the package has no editor"
tags=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -E "^[EW]: " || true)
[ -z "$tags" ] || fail "lintian: $tags"

if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W velmoran-zk7 > /dev/null 2>&1; then
    apt-get install -y "$deb" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "the package did not install"; }
    trap 'dpkg -r velmoran-zk7 > /dev/null 2>&1; rm -rf "$work"' EXIT
    [ -x /usr/bin/VelmoranZK7 ] || fail "the installed editor is missing"
    [ -f /usr/share/icons/hicolor/48x48/apps/velmoran-zk7.png ] || fail "the installed icon is missing"
    grep -qx "https://velmoran-zk7.example.org/plugin" <<< "$(env -u LV2_PATH lv2ls)" || fail "LV2 hosts do not find the installed plug-in"
    [ "$(HOME="$work/home" /usr/bin/zk7 list multis | wc -l)" -eq 54 ] || fail "the installed zk7 does not list the 54 factory multis"
    dpkg -r velmoran-zk7 > /dev/null || fail "the package did not remove"
    [ ! -e /usr/bin/VelmoranZK7 ] || fail "removing the package left the editor"
else
    echo "not root (or the package is installed already): installing was not tried"
fi
echo "package: ok"
