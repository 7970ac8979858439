#!/usr/bin/env bash
# A minimal Debian root made with debootstrap from the release and the package source this
# machine's apt is configured with, fresh for each run. Only the bare root is cached between
# runs (in $DW_CI_CACHE), never one with the project's packages installed.
#   fresh-root.sh make DIR              DIR becomes a new copy of the bare root
#   fresh-root.sh run DIR COMMAND...    runs COMMAND as root inside DIR, with /proc, /sys, /dev
#                                       and a /tmp of its own; the mounts end with the command.
#                                       With DW_FRESH_ROOT_OFFLINE=1 it also has a network of its
#                                       own (no network at all), so that nothing it starts, such
#                                       as a virtual X server, meets a server of this machine's.
set -euo pipefail
cache=${DW_CI_CACHE:-/var/cache/doorwarden-ci}

codename() { (. /etc/os-release && echo "$VERSION_CODENAME"); }

# The archive this machine installs the release itself from, as apt knows it.
mirror() {
    apt-get indextargets --format '$(RELEASE) $(SITE)' 'Identifier: Packages' |
        awk -v release="$(codename)" '$1 == release { print $2; exit }'
}

bare_root_archive() {
    local release site archive
    release=$(codename)
    site=$(mirror)
    [[ -n "$site" ]] || { echo "fresh-root: apt names no source for $release" >&2; exit 1; }
    archive="$cache/$release-minbase-$(printf '%s' "$site" | md5sum | cut -c1-12).tar"
    if [[ ! -s "$archive" ]]; then
        command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y \
            --no-install-recommends debootstrap </dev/null >&2
        local build
        mkdir -p "$cache"
        build=$(mktemp -d "$cache/debootstrap.XXXXXX")
        # mktemp makes it private, and the archive keeps the mode of its top: the root's "/"
        # must let every user in, or no one but root can run a program inside.
        chmod 755 "$build"
        echo "fresh-root: debootstrap --variant=minbase $release (once per machine)" >&2
        debootstrap --variant=minbase "$release" "$build" "$site" >&2
        tar -C "$build" -cf "$archive.part" .
        mv "$archive.part" "$archive"
        rm -rf "$build"
    fi
    echo "$archive"
}

# apt inside the root reads the same sources, keys and acquire settings as this machine's.
copy_apt_configuration() {
    local dir=$1
    rm -f "$dir/etc/apt/sources.list"
    cp -L /etc/apt/sources.list "$dir/etc/apt/" 2>/dev/null || true
    find /etc/apt/sources.list.d -maxdepth 1 \( -name '*.list' -o -name '*.sources' \) \
        -exec cp -L {} "$dir/etc/apt/sources.list.d/" \;
    cp -L /etc/apt/trusted.gpg.d/* "$dir/etc/apt/trusted.gpg.d/" 2>/dev/null || true
    apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' \
        >"$dir/etc/apt/apt.conf.d/50host-acquire" || true
    cp -L /etc/resolv.conf "$dir/etc/resolv.conf"
}

make_root() {
    local dir=$1 archive
    archive=$(bare_root_archive)
    mkdir -p "$dir"
    tar -C "$dir" -xf "$archive"
    chmod 755 "$dir"  # also when an older cached archive kept a private top
    copy_apt_configuration "$dir"
}

run_in_root() {
    local dir=$1
    shift
    # A private mount namespace: every mount below is gone when the command ends, however it
    # ends.
    local namespaces=(--mount --propagation private)
    if [[ "${DW_FRESH_ROOT_OFFLINE:-}" == 1 ]]; then namespaces+=(--net); fi
    unshare "${namespaces[@]}" -- bash -euc '
        dir=$1; shift
        mount -t proc proc "$dir/proc"
        mount -t sysfs sysfs "$dir/sys"
        mount --rbind /dev "$dir/dev"
        mount -t tmpfs tmpfs "$dir/tmp"
        mount -t tmpfs tmpfs "$dir/dev/shm"
        exec chroot "$dir" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 CI=true \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
    ' fresh-root "$dir" "$@"
}

case "${1:-}" in
    make) make_root "${2:?DIR}" ;;
    run) shift; run_in_root "$@" ;;
    *) echo "usage: fresh-root.sh make DIR | run DIR COMMAND..." >&2; exit 64 ;;
esac
