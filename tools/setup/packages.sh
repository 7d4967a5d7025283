#!/usr/bin/env bash
# Every Debian package LUMO needs, in one place: those to build and run it (lumo_install_packages
# installs them, with sudo when not run as root, whenever one is missing) and those only the
# tests need (lumo_test_packages, which test.sh adds).
# Sourced by run.sh and test.sh; usage: lumo_install_packages [extra packages...]
# libx11-dev: the lamps of the lock keys (the keyboard extension of libX11). libcups2-dev: the
# program hands a report's job for a print queue to CUPS itself, its text layer put right
# (the header; the library, libcups2, is loaded with the first job, not at start).
# adwaita-icon-theme: the icon theme the GNOME desktop gives Qt programs, whose images of the
# standard actions the toolbars show there (elsewhere the program's own drawings stand in).
lumo_install_packages() {
  local wanted=(
    build-essential cmake ninja-build pkg-config
    clang lld libclang-rt-14-dev
    libgtest-dev libgmock-dev libssl-dev
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    qt6-translations-l10n
    libx11-dev libcups2-dev
    adwaita-icon-theme
    libxlsxwriter-dev
    fonts-noto-cjk fonts-droid-fallback
    "$@"
  )
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What only the tests need: Xvfb, xauth and xdotool for the tests on a real X server;
# locales for the number tests' German locale; unrtf, poppler-utils and python3-openpyxl read
# back the RTF, PDF and .xlsx files the program writes; cups, cups-client and the PDF
# printer's driver make the private print queue of the print tests, whose jobs' media ipptool
# (cups-ipp-utils) reads back; acl sets and reads back the access lists of budgets in the tests
# of a folder several users share; sshfs and an SFTP server (no SSH server) make the share of
# the lock test that goes through sshfs; ibus, its pinyin engine and dbus-daemon
# (dbus-run-session) make the private input method of the Chinese typing test; Qt's private
# headers (qt6-base-private-dev) declare the platform input context that the tests' fake
# input method is.
lumo_test_packages=(
  xvfb xauth xdotool locales unrtf poppler-utils python3-openpyxl
  cups cups-client printer-driver-cups-pdf cups-ipp-utils
  acl sshfs openssh-sftp-server
  ibus ibus-libpinyin dbus-daemon qt6-base-private-dev
)

# The number tests run under a German locale (decimal comma), and the messages of lumo and
# lumo-dump are checked under a Chinese one that is not UTF-8 (GB18030); a fresh machine
# lacks both.
lumo_ensure_test_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' &&
    locale -a 2>/dev/null | grep -qi '^zh_CN\.gb18030$' && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed" || {
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends locales
  }
  local entry
  for entry in 'de_DE.UTF-8 UTF-8' 'zh_CN.GB18030 GB18030'; do
    $sudo sed -i "s/^# *$entry\$/$entry/" /etc/locale.gen
    grep -q "^$entry\$" /etc/locale.gen || echo "$entry" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen >/dev/null
}
