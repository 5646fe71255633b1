#!/usr/bin/env bash
# Packs BUILD_DIR with scripts/package (lintian included when it is there) and checks the
# package: its file list, its version and the dependencies found from the linked libraries.
# Skipped (77) without dpkg-deb.
#   package_test.sh SOURCE_DIR BUILD_DIR APP_ID VERSION
set -euo pipefail
source=$1 build=$2 app_id=$3 version=$4
if ! command -v dpkg-deb >/dev/null; then
  echo "package_test: no dpkg-deb here; skipped"
  exit 77
fi
out=$(mktemp -d "${TMPDIR:-/tmp}/package-test-XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() {
  echo "package_test: $*" >&2
  exit 1
}

deb=$("$source/scripts/package" --build-dir "$build" --no-build --out "$out" | tail -n 1)
[ -f "$deb" ] || fail "scripts/package made no package"

[ "$(dpkg-deb -f "$deb" Package)" = addon-catalogue ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libcurl4 libsqlite3-0 fonts-dejavu-core; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$out/files"
expected=(
  /usr/bin/addon-catalogue
  /usr/share/addon-catalogue/objectsList.json
  /usr/share/addon-catalogue/settings/bucket.json
  /usr/share/addon-catalogue/ui/sprites.txt
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/mime/packages/$app_id.xml"
  "/usr/share/icons/hicolor/48x48/apps/$app_id.png"
  "/usr/share/icons/hicolor/128x128/apps/$app_id.png"
  "/usr/share/icons/hicolor/256x256/apps/$app_id.png"
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  /usr/share/man/man1/addon-catalogue.1.gz
  /usr/share/doc/addon-catalogue/copyright
  /usr/share/doc/addon-catalogue/changelog.gz
)
for file in "${expected[@]}"; do
  grep -qxF "$file" "$out/files" || fail "not in the package: $file"
done
# Only the install's own folders; nothing from the build or the sample bucket.
unexpected=$(grep -v -E '^/usr/(bin|share/(addon-catalogue|applications|metainfo|mime|icons|man|doc))(/|$)|^/$|^/usr/?$|^/usr/share/?$' "$out/files" || true)
[ -z "$unexpected" ] || fail "unexpected files in the package: $unexpected"
grep -q 'sample-bucket' "$out/files" && fail "the sample bucket is in the package"
# Stripped: the debug information stays in the build.
dpkg-deb -x "$deb" "$out/tree"
file "$out/tree/usr/bin/addon-catalogue" | grep -q ', stripped' || fail "the program is not stripped"
echo "package_test: $deb checked"
