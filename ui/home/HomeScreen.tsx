// The home screen of window "main" (the board, search and settings come here).
export function HomeScreen() {
  return <div className="home-screen" data-screen="home" />;
}
