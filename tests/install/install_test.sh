#!/usr/bin/env bash
# Installs BUILD_DIR with DESTDIR into a temporary root, moves the prefix elsewhere, and checks:
# the file list, the installed settings, the program reaching the main menu on its packaged
# catalogue with nothing but its own path to find the assets, and the desktop files' validity.
#   install_test.sh BUILD_DIR APP_ID BUCKET_URL
set -euo pipefail
build=$1 app_id=$2 bucket_url=$3

root=$(mktemp -d "${TMPDIR:-/tmp}/install-test-XXXXXX")
trap '[ -n "${KEEP_INSTALL_TEST:-}" ] || rm -rf "$root"' EXIT
fail() {
  echo "install_test: $*" >&2
  exit 1
}
for tool in desktop-file-validate appstreamcli update-mime-database file; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps"
done

DESTDIR="$root/destdir" cmake --install "$build" --prefix /usr >"$root/install.log" ||
  { cat "$root/install.log" >&2; fail "cmake --install failed"; }
# A prefix the program was never told about: it must find its assets from its own path.
mkdir -p "$root/elsewhere"
mv "$root/destdir/usr" "$root/elsewhere/prefix"
prefix=$root/elsewhere/prefix

expected=(
  bin/addon-catalogue
  share/addon-catalogue/objectsList.json
  share/addon-catalogue/settings/bucket.json
  share/addon-catalogue/settings/ads.json
  share/addon-catalogue/ui/sprites.txt
  share/addon-catalogue/sounds/tap.wav
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/mime/packages/$app_id.xml"
  "share/icons/hicolor/48x48/apps/$app_id.png"
  "share/icons/hicolor/128x128/apps/$app_id.png"
  "share/icons/hicolor/256x256/apps/$app_id.png"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  share/man/man1/addon-catalogue.1.gz
  share/doc/addon-catalogue/copyright
  share/doc/addon-catalogue/changelog.gz
)
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/addon-catalogue" ] || fail "bin/addon-catalogue is not executable"
for size in 48 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}px icon is not ${size}x${size}"
done

# Every packaged asset is installed, byte for byte, apart from the notes for authors and the
# settings file that names the packager's bucket.
source_assets=$(cd "$(dirname "$0")/../../assets" && pwd)
diff -r -x '*.md' -x bucket.json "$source_assets" "$prefix/share/addon-catalogue" ||
  fail "the installed assets differ from assets/"
find "$prefix" -name '*.md' | grep . && fail "notes for authors installed"
find "$prefix" -path '*sample-bucket*' | grep . && fail "the sample bucket is installed"
grep -qF "\"BucketURL\": \"$bucket_url\"" "$prefix/share/addon-catalogue/settings/bucket.json" ||
  fail "settings/bucket.json does not name $bucket_url: $(cat "$prefix/share/addon-catalogue/settings/bucket.json")"

zcat "$prefix/share/man/man1/addon-catalogue.1.gz" | grep -q 'the catalogue packaged in the asset folder' ||
  fail "the manual page lacks the program's options"

# The installed program, started from / with no hint of where its assets are, reaches the main
# menu on the packaged catalogue and quits.
printf 'wait AcceptButton 60\ntap AcceptButton\nwait ToAddonsButton 60\nquit\n' >"$root/menu.automation"
status=0
(cd / && env -u ADDON_ASSETS_DIR SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout -k 5 120 "$prefix/bin/addon-catalogue" --packaged --headless \
  --data-dir "$root/data" --cache-dir "$root/cache" --log-file "$root/app.log" \
  --automation "$root/menu.automation") >"$root/app.out" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$root/app.out" "$root/app.log" >&2 || true
  fail "the installed program did not reach the main menu (exit status $status)"
fi
grep -q "Some UI pictures are missing" "$root/app.log" && fail "the installed program lacks its pictures"

desktop-file-validate "$prefix/share/applications/$app_id.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo file"

# The desktop learns the content types from the installed description.
update-mime-database "$prefix/share/mime" || fail "update-mime-database rejects the types"
for kind in addon world skin shader; do
  grep -q "^50:application/x-addon-catalogue-$kind:\*\.${kind}pack$" "$prefix/share/mime/globs2" ||
    fail "no glob for application/x-addon-catalogue-$kind"
  grep -q "application/x-addon-catalogue-$kind application/zip" "$prefix/share/mime/subclasses" ||
    fail "application/x-addon-catalogue-$kind is not a kind of ZIP"
done
echo "install_test: installed, moved, ran to the main menu and validated in $prefix"
