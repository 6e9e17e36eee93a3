#!/usr/bin/env bash
# Unpacks Debian's source packages of the libraries the web build needs into $1 (one folder
# each, named after the package). A private APT configuration with deb-src lines is used, so
# the machine's own APT setup is left as it is. Already unpacked sources are kept.
set -euo pipefail

dest=$1
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
apt_dir=$dest/.apt

sources=(libpng1.6 libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype zlib sqlite3 tinyxml2 nlohmann-json3)

missing=()
for s in "${sources[@]}"; do
  [[ -f $dest/$s/.unpacked ]] || missing+=("$s")
done
((${#missing[@]} == 0)) && exit 0

mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
cat >"$apt_dir/sources.list" <<'LIST'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
# Fresh lists each time something is fetched: a point release takes old versions off the mirror.
apt-get "${apt_opts[@]}" update -qq

for name in "${missing[@]}"; do
  work=$dest/.fetch-$name
  rm -rf "$work" "${dest:?}/$name"
  mkdir -p "$work"
  # The newest version listed first; a mirror may lack one (the security archive's sources are
  # not always there), so the next is tried.
  mapfile -t versions < <(apt-cache "${apt_opts[@]}" showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' |
                            sort -u -V -r)
  ((${#versions[@]})) || { echo "web libraries: APT lists no source package $name" >&2; exit 1; }
  got=
  for v in "${versions[@]}"; do
    if (cd "$work" && apt-get "${apt_opts[@]}" source -qq --download-only "$name=$v" >/dev/null 2>&1); then
      got=$v
      break
    fi
    rm -rf "${work:?}"/*
  done
  [[ -n $got ]] || { echo "web libraries: no version of $name could be downloaded (${versions[*]})" >&2; exit 1; }
  echo "web libraries: fetched the Debian source of $name $got"
  (cd "$work" && dpkg-source --no-check -x ./*.dsc unpacked >/dev/null)
  mv "$work/unpacked" "$dest/$name"
  rm -rf "$work"
  touch "$dest/$name/.unpacked"
done
