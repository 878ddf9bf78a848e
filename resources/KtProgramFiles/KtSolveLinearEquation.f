!***********************************************************************
! KtSolveLinearEquation.f (Kinetra program file, copied into generated
! Fortran programs)
!
! CALL SOLVE(N, A, B, X) solves the N linear equations A X = B by
! Gaussian elimination with partial pivoting.  A is overwritten (the
! program recomputes it before every solution); B is left unchanged.
! A singular matrix is reported and leaves X not a number, for the
! caller to find.  No statement is continued, so the file compiles as
! fixed and free form.
!***********************************************************************
      SUBROUTINE SOLVE(N, A, B, X)
      IMPLICIT DOUBLE PRECISION (A - H, O - Z)
      INTEGER N, I, J, K, IPIV
      DIMENSION A(N,N), B(N), X(N)
      SCALE = 0.0D0
      DO 20 I = 1, N
        X(I) = B(I)
        DO 10 J = 1, N
          IF( ABS(A(I,J)) .GT. SCALE ) SCALE = ABS(A(I,J))
10      CONTINUE
20    CONTINUE
      DO 70 K = 1, N
        IPIV = K
        BIG = ABS(A(K,K))
        DO 30 I = K + 1, N
          IF( ABS(A(I,K)) .GT. BIG ) THEN
            BIG = ABS(A(I,K))
            IPIV = I
          ENDIF
30      CONTINUE
! A pivot that is zero, or lost in the rounding of the largest entry,
! means the equations have no unique solution.
        IF( BIG .EQ. 0.0D0 .OR. BIG .LE. 1.0D-14*SCALE ) GOTO 900
        IF( .NOT.(BIG .LE. HUGE(BIG)) ) GOTO 900
        IF( IPIV .NE. K ) THEN
          DO 40 J = 1, N
            SWAP = A(K,J)
            A(K,J) = A(IPIV,J)
            A(IPIV,J) = SWAP
40        CONTINUE
          SWAP = X(K)
          X(K) = X(IPIV)
          X(IPIV) = SWAP
        ENDIF
        DO 60 I = K + 1, N
          FACTOR = A(I,K)/A(K,K)
          IF( FACTOR .EQ. 0.0D0 ) GOTO 60
          DO 50 J = K, N
            A(I,J) = A(I,J) - FACTOR*A(K,J)
50        CONTINUE
          X(I) = X(I) - FACTOR*X(K)
60      CONTINUE
70    CONTINUE
      DO 90 I = N, 1, -1
        SUM = X(I)
        DO 80 J = I + 1, N
          SUM = SUM - A(I,J)*X(J)
80      CONTINUE
        X(I) = SUM/A(I,I)
90    CONTINUE
      RETURN
! No solution: the unknowns get no finite value, which the integrator
! reports as a failure at the point where it happened (ending the
! program here would leave the output files without their error line).
900   WRITE(*,*) 'Error: The coefficient matrix is singular.'
      ZERO = 0.0D0
      DO 910 I = 1, N
        X(I) = ZERO/ZERO
910   CONTINUE
      RETURN
      END
