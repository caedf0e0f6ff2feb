# Installs with apt-get whatever of the named Debian packages is missing. Sourced by the
# build and test scripts; runs apt-get through sudo when not root.
install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# What building and running the editor needs.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
    qt6-qpa-plugins qt6-translations-l10n libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev libxcb-xfixes0-dev fonts-arphic-uming
    fonts-noto-cjk)
# What the tests need besides: a real X server, a window manager, tools that act and look as a
# person would, and a Chinese input method with its Qt plug-in and a session bus.
TEST_PACKAGES=(xvfb xauth openbox xdotool xclip x11-utils x11-xkb-utils wmctrl imagemagick
    fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 dbus-daemon
    xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin libchm-bin xchm)
# What running the editor on a desktop needs besides: xdg-open, and a viewer for Help.chm.
RUN_PACKAGES=(xdg-utils xchm)
# The log-out test's session manager speaks XSMP through libSM.
BUILD_PACKAGES+=(libsm-dev)
# Printing: libcups to hand jobs to the spooler; for the tests, the spooler (whose own filters
# make a printer of a PDF file) and pdftotext to read the pages back.
BUILD_PACKAGES+=(libcups2-dev)
TEST_PACKAGES+=(cups poppler-utils)
# The Debian package: building it (debian/control's build dependencies are BUILD_PACKAGES),
# lintian and AppStream's checks, the manual pages' warnings, and a Chinese locale for man.
TEST_PACKAGES+=(dpkg-dev debhelper lintian appstream man-db locales)
# The font dialog's tests: a family that two foundries make (C059 as OpenType and as Type 1).
TEST_PACKAGES+=(fonts-urw-base35)
