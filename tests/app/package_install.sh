#!/usr/bin/env bash
# The Debian package, installed into a scratch root with dpkg -x (no root needed): the program
# runs a scenario from an unrelated folder on the content installed beside it, carries no build
# path for its content, and keeps its store under the user's data folder.
#   package_install.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail
cpack=$1 build=$2 source=$3

for tool in dpkg-deb dpkg-shlibdeps file strings "$cpack"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/package.sh installs it)"; exit 0; }
done

scratch=$(mktemp -d /tmp/axestorm-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Package the binary this build already made (the install step does not rebuild).
(cd "$build" && "$cpack" -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(find "$scratch/out" -maxdepth 1 -name 'axestorm_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no axestorm_*.deb in $scratch/out"
[ "$(dpkg-deb -f "$deb" Package)" = axestorm ] || fail "the package is not named axestorm"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libbullet libopenal libsqlite3; do
  grep -q "$library" <<<"$depends" || fail "Depends does not name $library: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/axestorm" content="$root/usr/share/axestorm"
for file in "$program" "$content/scenes/build.json" "$content/fonts/DejaVuSans.ttf" \
            "$root/usr/share/applications/axestorm.desktop"; do
  [ -f "$file" ] || fail "the package has no ${file#"$root"}"
done
icon="$root/usr/share/icons/hicolor/256x256/apps/axestorm.png"
file "$icon" | grep -q "PNG image data, 256 x 256" || fail "the icon is not a 256 x 256 PNG: $(file "$icon")"
grep -qx "Exec=axestorm" "$root/usr/share/applications/axestorm.desktop" || fail "the desktop entry does not start axestorm"

# Neither the source tree nor the build folder can decide where the installed game reads from.
if strings "$program" | grep -F -e "$source/data" -e "$build" >"$scratch/paths"; then
  fail "the installed program names build paths: $(head -n 3 "$scratch/paths")"
fi

mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
export ALSOFT_DRIVERS=null
"$program" --scenario "$source/tests/scenarios/core/first_run_normal_build.json" --data-dir "$scratch/store" \
  >"$scratch/scenario.log" 2>&1 || { cat "$scratch/scenario.log"; fail "the scenario failed with the installed program"; }
"$program" --help | grep -qF "$content" || fail "--help does not name the installed content $content"

# Without its scene list the installed content is refused by name: that is what the run read.
mv "$content/scenes/build.json" "$scratch/build.json"
if "$program" --headless --frames 1 --data-dir "$scratch/store" >"$scratch/broken.log" 2>&1; then
  fail "the installed program ran without its scene list"
fi
grep -qF "$content" "$scratch/broken.log" || fail "the error does not name $content: $(cat "$scratch/broken.log")"
mv "$scratch/build.json" "$content/scenes/build.json"

# The store goes to $XDG_DATA_HOME/axestorm, else ~/.local/share/axestorm.
HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg" "$program" prefs set Probe int 7 >/dev/null
[ -f "$scratch/xdg/axestorm/prefs.db" ] || fail "no store under \$XDG_DATA_HOME/axestorm"
HOME="$scratch/home" XDG_DATA_HOME= "$program" prefs set Probe int 7 >/dev/null
[ -f "$scratch/home/.local/share/axestorm/prefs.db" ] || fail "no store under ~/.local/share/axestorm"
[ "$(HOME="$scratch/home" XDG_DATA_HOME= "$program" prefs get Probe)" = 7 ] || fail "the store did not keep Probe"

echo "the installed package runs from $scratch/elsewhere on $content"
