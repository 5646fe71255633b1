# nginx on a free loopback port, for benchmarks, with ETags and precompressed copies
# (gzip_static). Source it, then:
#   nginx_start ROOT_FOLDER    starts it; sets NGINX_URL (http://127.0.0.1:PORT); the server
#                              block also takes $NGINX_LOCATIONS (extra location lines) and the
#                              http block $NGINX_HTTP (extra lines: a log format) if set
#   nginx_stop                 stops it (also done at exit)
# Its configuration, pid and logs live in a fresh temporary folder.

# A port in 20000..59999 that nothing listens on (a connection attempt is refused).
nginx_free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    if ! (: </dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}

nginx_start() {
  local root=$1
  NGINX_DIR=$(mktemp -d /tmp/bench-nginx.XXXXXX)
  mkdir -p "$NGINX_DIR/temp"
  trap nginx_stop EXIT
  local attempt port
  # The port can be taken between the test and the bind: try a few.
  for attempt in 1 2 3 4 5; do
    port=$(nginx_free_port)
    nginx_write_config "$root" "$port"
    if nginx -c "$NGINX_DIR/nginx.conf" -p "$NGINX_DIR" 2>"$NGINX_DIR/start.log"; then
      NGINX_URL="http://127.0.0.1:$port"
      local i
      for i in $(seq 100); do
        curl -s -o /dev/null "$NGINX_URL/" && return 0
        sleep 0.05
      done
      echo "nginx did not answer on $NGINX_URL" >&2
      return 1
    fi
  done
  cat "$NGINX_DIR/start.log" >&2
  return 1
}

nginx_write_config() {
  local root=$1 port=$2 user_line=""
  # As root the workers would drop to "nobody", who may not read the served folder.
  [ "$(id -u)" -eq 0 ] && user_line="user root;"
  cat >"$NGINX_DIR/nginx.conf" <<CONF
$user_line
worker_processes 2;
pid $NGINX_DIR/nginx.pid;
error_log $NGINX_DIR/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  client_body_temp_path $NGINX_DIR/temp/body;
  proxy_temp_path $NGINX_DIR/temp/proxy;
  fastcgi_temp_path $NGINX_DIR/temp/fastcgi;
  uwsgi_temp_path $NGINX_DIR/temp/uwsgi;
  scgi_temp_path $NGINX_DIR/temp/scgi;
  default_type application/octet-stream;
  # As a bucket is hosted: validators for conditional requests (nginx's default, said here),
  # and the .gz copies beside the files for clients that take gzip.
  etag on;
  gzip_static on;
  ${NGINX_HTTP:-}
  server {
    listen 127.0.0.1:$port;
    root $root;
    ${NGINX_LOCATIONS:-}
  }
}
CONF
}

nginx_stop() {
  if [ -n "${NGINX_DIR:-}" ] && [ -f "$NGINX_DIR/nginx.pid" ]; then
    kill "$(cat "$NGINX_DIR/nginx.pid")" 2>/dev/null || true
    sleep 0.1
  fi
  [ -n "${NGINX_DIR:-}" ] && rm -rf "$NGINX_DIR"
  NGINX_DIR=""
}
