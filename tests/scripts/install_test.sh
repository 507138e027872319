#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from there: the layout, the desktop's checks of the shipped files, the MIME
# type of a template, the installed data found with no option, and a section
# changed by the installed program kept in the user's copy and read back.
# Usage: install_test.sh BUILD_DIR FIXTURES_DIR
set -euo pipefail
build=$1
fixtures=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/tavrimo bin/tavrimo-cli share/tavrimo/Base/General.bs share/tavrimo/Templates/Small.shab \
         share/tavrimo/Panel/Panel_Big.bmp share/tavrimo/Panel/Panel_Small.bmp share/tavrimo/Def.txt \
         share/tavrimo/Help.rtf share/tavrimo/Help.html share/applications/tavrimo.desktop \
         share/mime/packages/tavrimo.xml share/metainfo/ru.tavrimo.Tavrimo.metainfo.xml \
         share/icons/hicolor/scalable/apps/tavrimo.svg share/icons/hicolor/48x48/apps/tavrimo.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# Each PNG icon is as large as its folder says (width and height from the PNG header).
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/tavrimo.png
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "icon ${size}x${size} is no PNG"
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (w1 << 24) + (w2 << 16) + (w3 << 8) + w4 )); h=$(( (h1 << 24) + (h2 << 16) + (h3 << 8) + h4 ))
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon ${size}x${size} is ${w}x${h}"
done
grep -qx 'Exec=tavrimo %f' "$prefix/share/applications/tavrimo.desktop" || fail "Exec line"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tavrimo.desktop" || fail "desktop-file-validate"
else
  echo "skipped: desktop-file-validate is not installed (scripts/setup.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/ru.tavrimo.Tavrimo.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"
else
  echo "skipped: appstreamcli is not installed (scripts/setup.sh installs appstream)"
fi

# The installed MIME package names the type of a template, as the package's
# trigger makes it known: the prefix's share first among the data folders.
home=$tmp/home
mkdir -p "$home"
if command -v update-mime-database >/dev/null && command -v xdg-mime >/dev/null; then
  XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime"
  : >"$tmp/some.shab"
  type=$(env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_DIRS="$prefix/share:/usr/share" xdg-mime query filetype "$tmp/some.shab")
  [ "$type" = application/x-tavrimo-template ] || fail "xdg-mime query filetype: $type"
else
  echo "skipped: xdg-mime or update-mime-database is not installed"
fi

# The installed programs, with a private home and data folder.
export HOME=$home XDG_DATA_HOME=$tmp/xdg
cli=$prefix/bin/tavrimo-cli
shipped=$prefix/share/tavrimo/Base/General.bs
cp "$shipped" "$tmp/General.shipped"

out=$("$cli" fill "$prefix/share/tavrimo/Templates/Small.shab" --seed 1) || fail "fill from the installed data"
grep -q '^filled ' <<<"$out" || fail "fill printed no summary"
[ ! -e "$XDG_DATA_HOME/tavrimo" ] || fail "a fill made the user's folder"

# A refused change makes no user's folder; a record added to the program's
# own section lands in the user's copy; the shipped file stays.
"$cli" section delete '<Общий>' ЩЮЯЭЖ 2>/dev/null && fail "deleting a missing word succeeded"
[ ! -e "$XDG_DATA_HOME/tavrimo" ] || fail "a refused change made the user's folder"
"$cli" section add '<Общий>' ЩЮЯЭЖ 'Проверочное слово' || fail "section add"
[ -f "$XDG_DATA_HOME/tavrimo/Base/General.bs" ] || fail "no user's copy of General.bs"
cmp -s "$shipped" "$tmp/General.shipped" || fail "the shipped section changed"
"$cli" words 'щюяэж' | grep -q $'^ЩЮЯЭЖ\tПроверочное слово$' || fail "words does not read the user's copy"
"$cli" words 'щюяэж' --section-name General | grep -q '^1 answers$' || fail "--section-name does not read the user's copy"

# The next fill reads the user's copy: with a known section there it prints the known fill.
cp "$fixtures/fill/Portrait.bs" "$XDG_DATA_HOME/tavrimo/Base/General.bs"
"$cli" fill "$fixtures/fill/Medium.shab" --def "$fixtures/fill/Def.txt" --seed 5 >"$tmp/fill.txt" || fail "fill"
cmp -s "$tmp/fill.txt" "$fixtures/fill/greedy-seed5.txt" || fail "the fill did not read the user's copy"
echo "installed layout, validators, MIME type and per-user data: ok"
