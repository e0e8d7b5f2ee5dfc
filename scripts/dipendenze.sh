#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

pacchetti=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev clang
  libimgui-dev libstb-dev libglfw3-dev libgl-dev libfreetype-dev
  libcurl4-openssl-dev libssl-dev ca-certificates
  libicu-dev nlohmann-json3-dev
  libpng-dev libjpeg62-turbo-dev libturbojpeg0-dev libwebp-dev libgif-dev zlib1g-dev
  libgtk-3-dev libcpp-httplib-dev
  fonts-karla fonts-dejavu-core fonts-symbola
  xvfb xauth imagemagick
  libx11-dev libxtst-dev openbox
)

mancanti=()
for p in "${pacchetti[@]}"; do
  stato=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$stato" == "install ok installed" ]] || mancanti+=("$p")
done

if ((${#mancanti[@]})); then
  echo "Installo: ${mancanti[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${mancanti[@]}" >/dev/null
fi
