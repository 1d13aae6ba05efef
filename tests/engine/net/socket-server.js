// An event server for the socket client's tests: serves under "/chat/" on 127.0.0.1 and a free port,
// which it prints as "listening PORT". Usage: node socket-server.js PING_INTERVAL_MS PING_TIMEOUT_MS
"use strict";
const http = require("http");
const { Server } = require("socket.io");

const pingInterval = Number(process.argv[2] || 25000);
const pingTimeout = Number(process.argv[3] || 20000);
const httpServer = http.createServer();
const io = new Server(httpServer, {
  path: "/chat/",
  transports: ["websocket"],
  pingInterval,
  pingTimeout,
  maxHttpBufferSize: 4 * 1024 * 1024,
});

io.use((socket, next) => {
  if (socket.handshake.auth && socket.handshake.auth.refuse) return next(new Error("Not authorized"));
  next();
});

io.on("connection", (socket) => {
  let pongs = 0;
  socket.conn.on("packet", (packet) => {
    if (packet.type === "pong") pongs++;
  });
  socket.emit("welcome", { id: socket.id, auth: socket.handshake.auth });
  // Sends back what it was sent, argument for argument.
  socket.on("echo", (...args) => socket.emit("echo", ...args));
  socket.on("big", (length) => socket.emit("big", "x".repeat(length)));
  socket.on("length", (text) => socket.emit("length", Buffer.byteLength(text, "utf8")));
  socket.on("ask", (text, answer) => answer("got " + text));
  socket.on("pongs", () => socket.emit("pongs", pongs));
  socket.on("kick", () => socket.disconnect(true));
});

httpServer.listen(0, "127.0.0.1", () => {
  process.stdout.write("listening " + httpServer.address().port + "\n");
});
process.on("SIGTERM", () => process.exit(0));
